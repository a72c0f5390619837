// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/face/tazu_control.h"

#include <QPointer>

#include "include/tazu.h"
#include "include/tazuv.h"
#include "platform/session.h"
#include "platform/window.h"

namespace {

constexpr char kLibrary[] = "TAZUV.VBX";
constexpr char kClass[] = "TAZU";
constexpr int kTimeoutEvent = 0;
constexpr int kCompleteEvent = 1;

}  // namespace

TazuControl::TazuControl(QWidget* form, QObject* parent) : QObject(parent) {
    library_ = LoadControlLibrary(kLibrary);
    // Values below 32 are error codes, not handles; storing 0 keeps the destructor from freeing
    // one.
    if (library_ < 32) {
        library_ = 0;
        return;
    }
    // The guarded pointer turns null when this object is gone, so a late event is dropped.
    QPointer<TazuControl> self(this);
    hctl_ = CreateControl(kClass, form, [self](HCTL, int event) {
        if (!self) return;
        // A slot may delete this object. self is not used again afterwards, since the event can
        // match only one of the two tests.
        if (event == kCompleteEvent) emit self->complete();
        if (event == kTimeoutEvent) emit self->timeout();
    });
}

TazuControl::~TazuControl() {
    // The control goes first because its code lives in the library.
    if (hctl_) DestroyControl(hctl_);
    if (library_) FreeControlLibrary(library_);
}

QWidget* TazuControl::widget() const {
    return hctl_ ? ControlWidget(hctl_) : nullptr;
}

HWND TazuControl::hostWindow() const {
    if (!hctl_) return 0;
    const auto* instance = static_cast<const tagTAZUCLI*>(CtlInstanceData(hctl_));
    return instance ? instance->hTTY : 0;
}

bool TazuControl::hasHost() const {
    return hostWindow() != 0;
}

pid_t TazuControl::hostProcess() const {
    const HWND host = hostWindow();
    return host ? SessionNameOwner("handles", host) : 0;
}

PropertyResult TazuControl::write(int index, const PropertyValue& value) {
    return SetControlProperty(hctl_, index, value);
}

PropertyResult TazuControl::write(const std::string& name, const PropertyValue& value) {
    int index = indexOf(name);
    return index < 0 ? PropertyResult::NoSuchProperty : write(index, value);
}

std::optional<PropertyValue> TazuControl::read(int index) {
    PropertyValue value;
    if (GetControlProperty(hctl_, index, &value) != PropertyResult::Ok) return std::nullopt;
    return value;
}

std::optional<PropertyValue> TazuControl::read(const std::string& name) {
    int index = indexOf(name);
    if (index < 0) return std::nullopt;
    return read(index);
}

// A real is cut toward zero, so 2.75 reads as 2. A text gives 0, which looks the same as a stored
// 0; use read to tell them apart.
int32_t TazuControl::readNumber(const std::string& name) {
    std::optional<PropertyValue> value = read(name);
    if (!value) return 0;
    if (auto* number = std::get_if<int32_t>(&*value)) return *number;
    if (auto* real = std::get_if<float>(&*value)) return int32_t(*real);
    return 0;
}

// Whole numbers beyond 16777216 may lose their last digits in a float.
float TazuControl::readReal(const std::string& name) {
    std::optional<PropertyValue> value = read(name);
    if (!value) return 0;
    if (auto* real = std::get_if<float>(&*value)) return *real;
    if (auto* number = std::get_if<int32_t>(&*value)) return float(*number);
    return 0;
}

// Numbers are not converted: a numeric property gives an empty text.
std::string TazuControl::readText(const std::string& name) {
    std::optional<PropertyValue> value = read(name);
    if (!value) return "";
    if (auto* text = std::get_if<std::string>(&*value)) return *text;
    return "";
}

void TazuControl::dropPendingCompletes() {
    const HWND window = hctl_ ? ControlWindow(hctl_) : 0;
    if (!window) return;
    // Looking serves what has arrived: a report handed to the control meanwhile
    // finds it still blocking and is dropped there; a queued one is removed here.
    MSG message;
    while (PeekMessage(&message, window, WM_SVRCOMPLETE, WM_SVRCOMPLETE, PM_REMOVE)) {
    }
}

int TazuControl::indexOf(const std::string& name) const {
    return FindControlProperty(hctl_, name);
}
