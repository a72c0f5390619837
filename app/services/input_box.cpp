// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/input_box.h"

#include <QInputDialog>

#include "platform/gui/dialog_frame.h"

namespace moneta {
namespace {

// The question goes to the installed service, or to a modal Qt input dialog while none is set.
InputBoxService& Installed() {
    static InputBoxService service;
    return service;
}

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

void SetInputBoxService(InputBoxService service) {
    Installed() = std::move(service);
}

std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt,
                                    const std::string& title, const std::string& defaultText) {
    if (Installed()) return Installed()(prompt, title, defaultText);
    QString shownPrompt = ToQ(prompt);
    // Only the Qt dialog gets the shortened line ends; an installed service receives the prompt
    // unchanged.
    shownPrompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QInputDialog box(parent);
    FrameModalDialog(&box);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(ToQ(title));
    box.setLabelText(shownPrompt);
    box.setTextValue(ToQ(defaultText));
    // Accepting an empty line returns an empty string, which callers can tell apart from the
    // nullopt of a cancelled dialog.
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue().toStdString();
}

}  // namespace moneta
