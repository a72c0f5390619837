/*
 * Asks for a line of text through the installed service, or through a Qt dialog when none is set.
 */
#include "app/services/input_box.h"

#include <QInputDialog>

namespace moneta {
namespace {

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
    // Only the dialog gets plain line feeds; a service receives the prompt with its line ends
    // unchanged.
    shownPrompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bool ok = false;
    const QString text = QInputDialog::getText(parent, ToQ(title), shownPrompt, QLineEdit::Normal,
                                               ToQ(defaultText), &ok);
    // The flag separates cancelling from confirming an empty field, which returns an empty string.
    if (!ok) return std::nullopt;
    return text.toStdString();
}

}  // namespace moneta
