// SPDX-License-Identifier: GPL-3.0-or-later
// The message box shown on screen: QMessageBox with the old buttons, icons and
// default button. Loading the GUI library installs it as the presenter.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>
#include <algorithm>
#include <vector>

#include "platform/gui/dialog_frame.h"
#include "platform/gui/face.h"
#include "platform/gui/message_text.h"
#include "platform/messagebox.h"

namespace {

constexpr UINT kButtonsMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;

struct ButtonSet {
    UINT type;
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;  // in the old order
};

const std::vector<ButtonSet>& ButtonSets() {
    using B = QMessageBox;
    static const std::vector<ButtonSet> sets = {
        {MB_OK, {{B::Ok, IDOK}}},
        {MB_OKCANCEL, {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}}},
        {MB_ABORTRETRYIGNORE, {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}}},
        {MB_YESNOCANCEL, {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}}},
        {MB_YESNO, {{B::Yes, IDYES}, {B::No, IDNO}}},
        {MB_RETRYCANCEL, {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}}},
    };
    return sets;
}

const ButtonSet& ButtonsOf(UINT flags) {
    for (const ButtonSet& set : ButtonSets()) {
        if (set.type == (flags & kButtonsMask)) return set;
    }
    return ButtonSets().front();
}

QMessageBox::Icon IconOf(UINT flags) {
    switch (flags & kIconMask) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Texts come as UTF-8 or, from files of the old platform, as 8-bit Latin text;
// bytes that are no UTF-8 are read the old way instead of shown as blots.
QString DecodeText(const char* text) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = utf8(QByteArrayView(text));
    return utf8.hasError() ? QString::fromLatin1(text) : decoded;
}

// The old texts break lines with CR, LF or both; on screen each is one line break.
QString DisplayText(const char* text) {
    QString shown = DecodeText(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar('\r'), QChar('\n'));
    return shown;
}

QWidget* OwnerWidget(HWND owner) {
    QWidget* face = owner ? GetFace(owner) : nullptr;
    if (face) return face->window();
    return QApplication::activeWindow();
}

int ShowMessageBox(HWND owner, const char* text, const char* title, UINT flags) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    QMessageBox box(IconOf(flags), DisplayText(title), DisplayText(text), QMessageBox::NoButton,
                    OwnerWidget(owner));
    // Shown as given, never read as markup; tabbed columns line up in a table
    // whose every cell is escaped text.
    box.setTextFormat(Qt::PlainText);
    if (const QString columns = TabbedTextHtml(box.text()); !columns.isEmpty()) {
        box.setTextFormat(Qt::RichText);
        box.setText(columns);
    }
    FrameModalDialog(&box);
    const ButtonSet& set = ButtonsOf(flags);
    std::vector<QPushButton*> buttons;
    for (auto [standard, id] : set.buttons) buttons.push_back(box.addButton(standard));
    box.setDefaultButton(buttons[size_t(DefaultMessageBoxButton(flags, int(buttons.size())))]);
    // Escape (or closing the box) answers Cancel where there is one, else the last
    // button: OK alone, No, Ignore.
    size_t escape = buttons.size() - 1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (set.buttons[i].second == IDCANCEL) escape = i;
    }
    box.setEscapeButton(buttons[escape]);
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) return set.buttons[i].second;
    }
    return set.buttons[escape].second;
}

// Installed while the library is loaded.
struct PresenterInstaller {
    PresenterInstaller() { SetMessageBoxPresenter(&ShowMessageBox); }
    ~PresenterInstaller() { SetMessageBoxPresenter(nullptr); }
} presenterInstaller;

}  // namespace
