// SPDX-License-Identifier: GPL-3.0-or-later
// Control instances on forms: their windows, widgets, data, events and strings.
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/gui/control_host.h"
#include "platform/gui/control_registry.h"
#include "platform/gui/face.h"
#include "platform/window.h"

// Keeps live controls in a process-wide table keyed by handle and joins each to a window, a Qt
// widget and a zero-filled data block. CreateControl enters the instance first and then creates
// the window; ControlWindowProc binds the two on WM_CREATE and passes window messages on to the
// model's procedure through CallControl. When WM_DESTROY has been handled, Retire takes the
// instance out of the table but keeps its memory until no control procedure is running. Strings
// made for controls live in a separate set that is checked before a string is read or freed.
struct tagCTLSTRING {
    std::string text;
};

namespace cchost {
namespace {

constexpr char kFormClass[] = "CtlHostForm";

/// The widget of a control's window: a face whose size the control may veto,
/// with the thin border its model asks for.
class ControlFace : public WindowFace {
  public:
    ControlFace(HWND hwnd, uint32_t windowStyle, QWidget* form)
        : WindowFace(hwnd, form), bordered_(windowStyle & WS_BORDER) {}

  protected:
    void resizeEvent(QResizeEvent* event) override {
        if (!adjusting_ && ConsultControl()) return;
        WindowFace::resizeEvent(event);
    }
    // The base class has finished its own painter by the time it returns, so a second one can open
    // here and the border lands on top of what the control drew.
    void paintEvent(QPaintEvent* event) override {
        WindowFace::paintEvent(event);
        if (!bordered_) return;
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

  private:
    // Offers the new geometry to the control; true when it changed it (the
    // corrected geometry has then been applied and sent its own resize).
    bool ConsultControl() {
        WINDOWPOS pos{hwnd(), x(), y(), width(), height()};
        SendMessage(hwnd(), WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
        if (pos.x == x() && pos.y == y() && pos.cx == width() && pos.cy == height()) return false;
        adjusting_ = true;
        setGeometry(pos.x, pos.y, std::max(pos.cx, 0), std::max(pos.cy, 0));
        adjusting_ = false;
        return true;
    }

    bool bordered_;
    // True while ConsultControl applies the control's correction, so the resize event this causes
    // goes on to WindowFace instead of asking the control again.
    bool adjusting_ = false;
};

std::map<HCTL, std::unique_ptr<Instance>>& Instances() {
    static auto* instances = new std::map<HCTL, std::unique_ptr<Instance>>;
    return *instances;
}

// Destroyed instances whose data a running control procedure may still use.
std::vector<std::unique_ptr<Instance>>& Retired() {
    static auto* retired = new std::vector<std::unique_ptr<Instance>>;
    return *retired;
}

// Membership is tested by address alone, so a stale or foreign HSZ can be looked up without being
// dereferenced.
std::set<HSZ>& LiveStrings() {
    static auto* strings = new std::set<HSZ>;
    return *strings;
}

// Number of CallControl frames on the stack. If a control is destroyed from within its own
// procedure, the depth is still 1 when Retire runs, so the memory goes only when that outer call
// returns.
int controlCallDepth = 0;
// Hands the new instance to ControlWindowProc during CreateWindow, when the window does not yet
// carry its handle.
Instance* creating = nullptr;

// Skips 0, which names no control, and handles still in use once the counter has wrapped.
HCTL NextHandle() {
    static HCTL next = 1;
    while (next == 0 || Instances().count(next)) ++next;
    return next++;
}

// Each form gets a platform window of its own, so its controls are child windows.
HWND FormWindow(QWidget* form) {
    static std::map<QWidget*, HWND> windows;
    static bool registered = RegisterClass(kFormClass, &DefWindowProc, 0);
    (void)registered;
    auto found = windows.find(form);
    // The cached window may have been destroyed in the meantime; a new one then replaces it.
    if (found != windows.end() && IsWindow(found->second)) return found->second;
    HWND hwnd = CreateWindow(kFormClass, "form");
    if (!hwnd) return 0;
    windows[form] = hwnd;
    QObject::connect(form, &QObject::destroyed, [form, hwnd] {
        windows.erase(form);
        DestroyWindow(hwnd);
    });
    return hwnd;
}

// Takes the lowest free number on this form: with tazu1 and tazu3 present, the next control is
// tazu2.
std::string InstanceName(const MODEL* model, QWidget* form) {
    std::string base = model->npszDefCtlName ? model->npszDefCtlName : "control";
    for (int n = 1;; ++n) {
        std::string name = base + std::to_string(n);
        bool taken = std::any_of(Instances().begin(), Instances().end(), [&](const auto& entry) {
            return entry.second->form == form && entry.second->name == name;
        });
        if (!taken) return name;
    }
}

// Lookups by handle fail from here on. A second call for the same handle does nothing, which
// DestroyControl relies on.
void Retire(HCTL hctl) {
    auto found = Instances().find(hctl);
    if (found == Instances().end()) return;
    Retired().push_back(std::move(found->second));
    Instances().erase(found);
    if (controlCallDepth == 0) Retired().clear();
}

}  // namespace

LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Instance* instance = FindInstanceByWindow(hwnd);
    if (!instance && msg == WM_CREATE && creating) {
        instance = creating;
        instance->hwnd = hwnd;
        // Stored before the procedure sees WM_CREATE, so messages sent to the window while it
        // handles that one find the instance.
        SetWindowLongPtr(hwnd, 0, LPARAM(instance->hctl));
    }
    if (!instance) return DefWindowProc(hwnd, msg, wParam, lParam);
    // Copied because the instance may be gone when the call below returns.
    HCTL hctl = instance->hctl;
    LRESULT result = CallControl(*instance, msg, wParam, lParam);
    // Comes after the call, so the control can still reach its data by handle while it handles
    // WM_DESTROY.
    if (msg == WM_DESTROY) Retire(hctl);
    return result;
}

Instance* FindInstance(HCTL hctl) {
    auto found = Instances().find(hctl);
    return found == Instances().end() ? nullptr : found->second.get();
}

Instance* FindInstanceByWindow(HWND hwnd) {
    if (hwnd == 0) return nullptr;
    HCTL hctl = HCTL(GetWindowLongPtr(hwnd, 0));
    Instance* instance = FindInstance(hctl);
    return instance && instance->hwnd == hwnd ? instance : nullptr;
}

int32_t CallControl(Instance& instance, UINT msg, WPARAM wParam, LPARAM lParam) {
    ++controlCallDepth;
    int32_t result = instance.model->pctlproc(instance.hctl, instance.hwnd, msg, wParam, lParam);
    if (--controlCallDepth == 0) Retired().clear();
    return result;
}

}  // namespace cchost

using namespace cchost;

HCTL CreateControl(const char* className, QWidget* form, ControlEventHandler onEvent) {
    const MODEL* model = FindControlModel(className);
    if (!model || !form) return 0;
    HWND formWindow = FormWindow(form);
    if (!formWindow) return 0;
    auto instance = std::make_unique<Instance>();
    instance->hctl = NextHandle();
    instance->model = model;
    instance->form = form;
    // At least one byte is allocated, even for a model that asks for none.
    instance->data = std::make_unique<uint8_t[]>(model->cbCtlExtra ? model->cbCtlExtra : 1);
    instance->name = InstanceName(model, form);
    instance->onEvent = std::move(onEvent);
    Instance* raw = instance.get();
    HCTL hctl = raw->hctl;
    // Must precede CreateWindow: the procedure may already ask for its instance data by handle
    // during WM_CREATE.
    Instances()[hctl] = std::move(instance);

    creating = raw;
    HWND hwnd = CreateWindow(model->npszClassName, raw->name.c_str(), formWindow);
    creating = nullptr;
    // The second test covers a control that was destroyed while its window was being created;
    // Retire then finds nothing to do.
    if (!hwnd || !FindInstance(hctl)) {
        Retire(hctl);
        return 0;
    }
    // The face attaches itself to the window in its constructor, and MoveControl below does
    // nothing until the instance has a face.
    raw->face = new ControlFace(hwnd, model->flWndStyle, form);
    constexpr int kInitialSize = 32;  // what the control makes of it stands
    MoveControl(hctl, 0, 0, kInitialSize, kInitialSize);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hctl;
}

void DestroyControl(HCTL hctl) {
    Instance* instance = FindInstance(hctl);
    if (!instance) return;
    if (instance->hwnd && IsWindow(instance->hwnd)) {
        DestroyWindow(instance->hwnd);  // WM_DESTROY retires the instance
    }
    // Needed when the window was already gone and no WM_DESTROY could retire the instance.
    Retire(hctl);
}

HWND ControlWindow(HCTL hctl) {
    Instance* instance = FindInstance(hctl);
    return instance ? instance->hwnd : 0;
}

QWidget* ControlWidget(HCTL hctl) {
    Instance* instance = FindInstance(hctl);
    return instance ? instance->face.data() : nullptr;
}

void MoveControl(HCTL hctl, int x, int y, int cx, int cy) {
    Instance* instance = FindInstance(hctl);
    if (!instance || !instance->face) return;
    // Asked here too: a hidden widget gets its resize event only once shown.
    WINDOWPOS pos{instance->hwnd, x, y, cx, cy};
    SendMessage(instance->hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
    instance->face->setGeometry(pos.x, pos.y, std::max(pos.cx, 0), std::max(pos.cy, 0));
}

void* CtlInstanceData(HCTL hctl) {
    Instance* instance = FindInstance(hctl);
    return instance ? instance->data.get() : nullptr;
}

int32_t CtlFireEvent(HCTL hctl, uint16_t idEvent, void*) {
    Instance* instance = FindInstance(hctl);
    if (!instance || !instance->model->npeventlist) return -1;
    // Entries are tested one by one because the list's length is known only by its null
    // terminator. For event 2, entries 0, 1 and 2 must all be present.
    for (int i = 0; i <= int(idEvent); ++i)
        if (!instance->model->npeventlist[i]) return -1;
    // A copy: the handler may destroy the control.
    ControlEventHandler handler = instance->onEvent;
    if (handler) handler(hctl, idEvent);
    return 0;
}

HSZ CtlCreateString(HCTL, const char* text) {
    HSZ hsz = new tagCTLSTRING{text ? text : ""};
    LiveStrings().insert(hsz);
    return hsz;
}

// The pointer belongs to the string and is valid only until CtlDestroyString.
const char* CtlStringText(HSZ hsz) {
    return LiveStrings().count(hsz) ? hsz->text.c_str() : nullptr;
}

void CtlDestroyString(HSZ hsz) {
    if (LiveStrings().erase(hsz)) delete hsz;
}
