// SPDX-License-Identifier: GPL-3.0-or-later
// Window classes and the windows of this process: creation, destruction, extra
// storage, titles, visibility, focus and the session's active window.
#include "platform/window_registry.h"

#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "platform/ascii.h"
#include "platform/session.h"
#include "platform/window.h"
#include "platform/window_queue.h"
#include "platform/window_timers.h"
#include "platform/window_transport.h"
#include "platform/winexec_startup.h"

namespace plat {
namespace {

// Three session-wide tables back this code: "handles" records which process claimed each handle,
// "visible" has one slot per handle, and "active" uses slot 0 alone. The windows themselves stay
// in Windows(), private to the process. Calls that can cross processes look there first, so a
// handle found locally goes straight to its procedure or queue, and others go through
// DeliveryOwner to the transport.
constexpr const char* kHandleTable = "handles";
constexpr const char* kVisibleSlots = "visible";
constexpr const char* kActiveSlot = "active";

struct WindowClass {
    WNDPROC proc = nullptr;
    int extraSlots = 0;
};

// Registration and lookup both pass the name through AsciiLowered, so names that differ only in
// ASCII case mean one class.
std::map<std::string, WindowClass>& Classes() {
    static std::map<std::string, WindowClass> classes;
    return classes;
}

// Records are held by pointer, so a WindowRecord* survives the creation and destruction of other
// windows and ends only when ForgetWindow erases its own handle.
std::map<HWND, std::unique_ptr<WindowRecord>>& Windows() {
    static std::map<HWND, std::unique_ptr<WindowRecord>> windows;
    return windows;
}

HWND focusWindow = 0;
const FaceActions* faceActions = nullptr;

// The installed actions, when the window has a face to act on.
const FaceActions* ActionsFor(const WindowRecord& window) {
    return window.face ? faceActions : nullptr;
}

// SW_SHOWMINIMIZED (2) counts as activating, while SW_MINIMIZE (6) and SW_SHOWMINNOACTIVE (7) do
// not.
bool IsActivatingShow(int nCmdShow) {
    return nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_MINIMIZE &&
           nCmdShow != SW_SHOWMINNOACTIVE;
}

// The face goes later: DestroyWindow may run inside one of the face's own handlers.
void RetireFace(WindowRecord& window) {
    QObject::disconnect(window.faceDestroyed);
    // Must come before face is cleared, because ActionsFor answers null for a window without a
    // face.
    if (const FaceActions* actions = ActionsFor(window)) actions->retire(window.face.data());
    window.face.clear();
    window.faceIdentity = nullptr;
}

// Removes every trace of a window and runs last in DestroyWindow, after the procedure has had
// WM_DESTROY. The handle is released at the very end: while it is still claimed, no new window can
// get the number and have its slots cleared here.
void ForgetWindow(HWND hwnd) {
    auto found = Windows().find(hwnd);
    if (found == Windows().end()) return;
    KillWindowTimers(hwnd);
    DropQueuedMessages(hwnd);
    if (focusWindow == hwnd) focusWindow = 0;
    // Cleared only while it still names this window; another window may have become active since.
    if (GetSessionSlot(kActiveSlot, 0) == hwnd) SetSessionSlot(kActiveSlot, 0, 0);
    SetSessionSlot(kVisibleSlots, hwnd, 0);
    RetireFace(*found->second);
    Windows().erase(found);
    ReleaseSessionName(kHandleTable, hwnd);
}

// The process to deliver to for a handle of another process, 0 when there is none.
// An open connection to the recorded owner shows that it runs (a process that ends
// closes it, and delivering then fails at once), which spares looking at its process
// state on every message.
pid_t DeliveryOwner(HWND hwnd) {
    pid_t owner = SessionNameClaimant(kHandleTable, hwnd);
    // A handle claimed by this process but missing from Windows() has no window to deliver to, so
    // it counts as none rather than being sent to ourselves.
    if (owner == 0 || owner == CurrentProcess() || IsUnresponsive(owner)) return 0;
    if (IsConnectedTo(owner)) return owner;
    return IsSessionProcessAlive(owner) ? owner : 0;
}

}  // namespace

void SetFaceActions(const FaceActions* actions) {
    faceActions = actions;
}

// The pointer dangles once the window is destroyed, which any window procedure may do. Look the
// handle up again after calling one.
WindowRecord* FindOwnWindow(HWND hwnd) {
    auto found = Windows().find(hwnd);
    return found == Windows().end() ? nullptr : found->second.get();
}

LRESULT CallWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRecord* window = FindOwnWindow(hwnd);
    if (!window || !window->proc) return 0;
    WNDPROC proc = window->proc;  // the record may go while the procedure runs
    return proc(hwnd, msg, wParam, lParam);
}

// Record and session slot change before WM_SHOWWINDOW is sent, so the procedure already sees the
// new state. Hiding a visible, active top-level window, for example, sends WM_SHOWWINDOW with
// wParam 0, empties the active slot and returns TRUE.
BOOL ShowOwnWindow(HWND hwnd, int nCmdShow) {
    WindowRecord* window = FindOwnWindow(hwnd);
    if (!window) return FALSE;
    bool wasVisible = window->visible;
    bool visible = nCmdShow != SW_HIDE;
    window->visible = visible;
    SetSessionSlot(kVisibleSlots, hwnd, visible ? 1 : 0);
    if (const FaceActions* actions = ActionsFor(*window))
        actions->show(window->face.data(), nCmdShow);
    // Read now, because the procedure called next may destroy the window and its record.
    bool topLevel = window->parent == 0;
    if (wasVisible != visible) CallWindowProcedure(hwnd, WM_SHOWWINDOW, visible ? 1 : 0, 0);
    // A window destroyed by its own WM_SHOWWINDOW must not become active or be noted as shown.
    if (!FindOwnWindow(hwnd)) return wasVisible;
    if (topLevel && IsActivatingShow(nCmdShow)) SetActiveWindow(hwnd);
    if (topLevel && !visible && GetSessionSlot(kActiveSlot, 0) == hwnd)
        SetSessionSlot(kActiveSlot, 0, 0);
    // A program started hidden answers its starter with its first ShowWindow all the same.
    if (topLevel) NoteTopLevelShown(hwnd);
    return wasVisible;
}

void MoveFocus(HWND hwnd) {
    HWND previous = focusWindow;
    if (previous == hwnd) return;
    // Set before either message goes out, so GetFocus inside the WM_KILLFOCUS handler already
    // answers the new window.
    focusWindow = hwnd;
    CallWindowProcedure(previous, WM_KILLFOCUS, hwnd, 0);  // nothing for 0 or a window gone
    CallWindowProcedure(hwnd, WM_SETFOCUS, previous, 0);
}

}  // namespace plat

using namespace plat;

BOOL RegisterClass(const char* className, WNDPROC wndProc, int cbWndExtra) {
    if (!className || !*className || !wndProc || cbWndExtra < 0) return FALSE;
    // try_emplace leaves an existing entry untouched, so a refused second registration keeps the
    // first procedure.
    auto [slot, added] = Classes().try_emplace(AsciiLowered(className));
    if (!added) return FALSE;
    slot->second = WindowClass{wndProc, cbWndExtra};
    return TRUE;
}

HWND CreateWindow(const char* className, const char* title, HWND parent) {
    if (!className) return 0;
    auto cls = Classes().find(AsciiLowered(className));
    if (cls == Classes().end()) return 0;
    if (parent != 0 && !IsWindow(parent)) return 0;
    EnsureTransport();  // other processes must be able to reach the new window
    HWND hwnd = ClaimSessionName(kHandleTable);
    if (hwnd == 0) return 0;
    auto window = std::make_unique<WindowRecord>();
    window->hwnd = hwnd;
    window->parent = parent;
    window->proc = cls->second.proc;
    window->title = title ? title : "";
    window->extra.assign(size_t(cls->second.extraSlots), 0);
    // The record must be in place before WM_CREATE, whose handler may already use the handle, for
    // instance to fill its extra slots.
    Windows()[hwnd] = std::move(window);
    // The slot belongs to the handle number, not to the window, so it is reset whatever value was
    // left there.
    SetSessionSlot(kVisibleSlots, hwnd, 0);
    if (CallWindowProcedure(hwnd, WM_CREATE, 0, 0) == -1) {
        // A refused creation takes the normal way out, so the procedure gets WM_DESTROY too.
        DestroyWindow(hwnd);
        return 0;
    }
    // The procedure may have destroyed the window during WM_CREATE without answering -1.
    return FindOwnWindow(hwnd) ? hwnd : 0;
}

// Parents hear WM_DESTROY before their children but are forgotten after them. With A the parent of
// B and B of C, the messages go A, B, C and the records go C, B, A. Only children in this process
// are found.
BOOL DestroyWindow(HWND hwnd) {
    WindowRecord* window = FindOwnWindow(hwnd);
    if (!window || window->destroying) return FALSE;
    // Makes a nested DestroyWindow from the WM_DESTROY handler return FALSE instead of recursing.
    window->destroying = true;
    CallWindowProcedure(hwnd, WM_DESTROY, 0, 0);
    // Handles are copied out first, since destroying a child erases from the map being walked.
    std::vector<HWND> children;
    for (const auto& [child, record] : Windows())
        if (record->parent == hwnd) children.push_back(child);
    for (HWND child : children) DestroyWindow(child);
    ForgetWindow(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    if (hwnd == 0) return FALSE;
    if (FindOwnWindow(hwnd)) return TRUE;
    pid_t owner = SessionNameOwner(kHandleTable, hwnd);
    return owner != 0 && owner != CurrentProcess() && !IsUnresponsive(owner);
}

HWND GetParent(HWND hwnd) {
    WindowRecord* window = FindOwnWindow(hwnd);
    return window ? window->parent : 0;
}

intptr_t GetWindowLongPtr(HWND hwnd, int index) {
    WindowRecord* window = FindOwnWindow(hwnd);
    if (!window || index < 0 || size_t(index) >= window->extra.size()) return 0;
    return window->extra[size_t(index)];
}

// A result of 0 may be the old value or a refusal; the two look alike to the caller.
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value) {
    WindowRecord* window = FindOwnWindow(hwnd);
    if (!window || index < 0 || size_t(index) >= window->extra.size()) return 0;
    return std::exchange(window->extra[size_t(index)], value);
}

std::string GetWindowText(HWND hwnd) {
    WindowRecord* window = FindOwnWindow(hwnd);
    return window ? window->title : std::string();
}

void SetWindowText(HWND hwnd, const char* text) {
    WindowRecord* window = FindOwnWindow(hwnd);
    if (!window) return;
    window->title = text ? text : "";
    if (const FaceActions* actions = ActionsFor(*window))
        actions->setTitle(window->face.data(), window->title);
}

BOOL ShowWindow(HWND hwnd, int nCmdShow) {
    if (FindOwnWindow(hwnd)) return ShowOwnWindow(hwnd, nCmdShow);
    pid_t owner = DeliveryOwner(hwnd);
    if (owner == 0) return FALSE;
    return RemoteShow(owner, hwnd, nCmdShow);
}

BOOL IsWindowVisible(HWND hwnd) {
    if (WindowRecord* window = FindOwnWindow(hwnd)) return window->visible ? TRUE : FALSE;
    // IsWindow comes first, so a slot still set for a handle without a live owner does not count
    // as visible.
    return IsWindow(hwnd) && GetSessionSlot(kVisibleSlots, hwnd) != 0 ? TRUE : FALSE;
}

// Passing 0 takes the focus away: the old window gets WM_KILLFOCUS and nobody gets WM_SETFOCUS.
HWND SetFocus(HWND hwnd) {
    if (hwnd != 0 && !FindOwnWindow(hwnd)) return 0;
    HWND previous = focusWindow;
    MoveFocus(hwnd);
    // Looked up only after MoveFocus, whose messages may have destroyed the window.
    if (WindowRecord* window = FindOwnWindow(hwnd))
        if (const FaceActions* actions = ActionsFor(*window))
            actions->takeFocus(window->face.data());
    return previous;
}

HWND GetFocus() {
    return focusWindow;
}

HWND GetActiveWindow() {
    HWND active = HWND(GetSessionSlot(kActiveSlot, 0));
    // The slot can outlive the window it names, so it is checked before being handed out.
    return IsWindow(active) ? active : 0;
}

// For a window of another process only the session slot changes; no face is activated from here.
HWND SetActiveWindow(HWND hwnd) {
    if (hwnd != 0 && !IsWindow(hwnd)) return 0;
    HWND previous = HWND(SetSessionSlot(kActiveSlot, 0, hwnd));
    if (WindowRecord* window = FindOwnWindow(hwnd)) {
        if (const FaceActions* actions = ActionsFor(*window))
            actions->activate(window->face.data());
    }
    return IsWindow(previous) ? previous : 0;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (FindOwnWindow(hwnd)) return CallWindowProcedure(hwnd, msg, wParam, lParam);
    pid_t owner = DeliveryOwner(hwnd);
    if (owner == 0) return 0;
    return RemoteSend(owner, hwnd, msg, wParam, lParam);
}

// answered stays false when no owner can be reached, and result is then still written, with 0.
BOOL SendMessageChecked(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT answer = 0;
    bool answered = false;
    if (FindOwnWindow(hwnd)) {
        answer = CallWindowProcedure(hwnd, msg, wParam, lParam);
        answered = true;
    } else if (pid_t owner = DeliveryOwner(hwnd)) {
        answer = RemoteSend(owner, hwnd, msg, wParam, lParam, &answered);
    }
    if (result) *result = answer;
    return answered ? TRUE : FALSE;
}

DWORD SetSendTimeout(DWORD timeoutMs) {
    return SetRemoteSendTimeout(timeoutMs);
}

// Even for an own window the procedure does not run here; it waits for a loop to dispatch the
// message, unlike with SendMessage.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == 0 || FindOwnWindow(hwnd)) {
        QueueMessage(hwnd, msg, wParam, lParam);
        return TRUE;
    }
    pid_t owner = DeliveryOwner(hwnd);
    if (owner == 0) return FALSE;
    return RemotePost(owner, hwnd, msg, wParam, lParam) ? TRUE : FALSE;
}

WNDPROC GetWindowProc(HWND hwnd) {
    WindowRecord* window = FindOwnWindow(hwnd);
    return window ? window->proc : nullptr;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
}
