// SPDX-License-Identifier: GPL-3.0-or-later
// The message box service: a scripted answerer when one is installed, else the
// presenter of the GUI library (platform/gui), else nothing is shown.
#include "platform/messagebox.h"

#include <mutex>
#include <utility>

namespace {

constexpr UINT kButtonsMask = 0x000F;
constexpr UINT kDefaultButtonMask = 0x0F00;

struct Services {
    std::mutex mutex;
    MessageBoxAnswerer answerer;
    MessageBoxPresenter presenter = nullptr;
};

// Built on first use, so it is ready even when a static object, such as the GUI library's
// installer, registers its presenter while being constructed.
Services& Installed() {
    static Services services;
    return services;
}

// The answers of each button set, in the old order of its buttons.
struct ButtonAnswers {
    int answers[3];
    int count;
};

// The order must match the dialog's button sets, because DefaultMessageBoxButton gives a position
// that is used in both. An unknown type counts as OK alone.
ButtonAnswers AnswersOf(UINT flags) {
    switch (flags & kButtonsMask) {
        case MB_OKCANCEL:
            return {{IDOK, IDCANCEL}, 2};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, IDRETRY, IDIGNORE}, 3};
        case MB_YESNOCANCEL:
            return {{IDYES, IDNO, IDCANCEL}, 3};
        case MB_YESNO:
            return {{IDYES, IDNO}, 2};
        case MB_RETRYCANCEL:
            return {{IDRETRY, IDCANCEL}, 2};
        default:
            return {{IDOK}, 1};
    }
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* title, UINT flags) {
    MessageBoxAnswerer answerer;
    MessageBoxPresenter presenter = nullptr;
    {
        // The callbacks are copied under the lock and called after it is released: a box may stay
        // open for long, and a callback that opens another box or changes the services would
        // otherwise block on this mutex.
        std::lock_guard lock(Installed().mutex);
        answerer = Installed().answerer;
        presenter = Installed().presenter;
    }
    const char* shownText = text ? text : "";
    const char* shownTitle = title ? title : "";
    // An answerer takes precedence over the presenter and is not told the owner.
    if (answerer) return answerer(shownText, shownTitle, flags);
    return presenter ? presenter(owner, shownText, shownTitle, flags) : 0;
}

// MB_YESNOCANCEL with MB_DEFBUTTON2 gives index 1, hence IDNO.
int DefaultMessageBoxAnswer(UINT flags) {
    ButtonAnswers set = AnswersOf(flags);
    int index = DefaultMessageBoxButton(flags, set.count);
    return set.answers[index];
}

// A default beyond the last button falls back to the last: MB_DEFBUTTON3 with two buttons gives 1.
// With no buttons the result is 0, which is then no valid index.
int DefaultMessageBoxButton(UINT flags, int buttons) {
    int index = (flags & kDefaultButtonMask) == MB_DEFBUTTON2   ? 1
                : (flags & kDefaultButtonMask) == MB_DEFBUTTON3 ? 2
                                                                : 0;
    return buttons <= 0 ? 0 : (index < buttons ? index : buttons - 1);
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    std::lock_guard lock(Installed().mutex);
    Installed().answerer = std::move(answerer);
}

// Passing nullptr withdraws the presenter, as the GUI library does when it is unloaded.
void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    std::lock_guard lock(Installed().mutex);
    Installed().presenter = presenter;
}
