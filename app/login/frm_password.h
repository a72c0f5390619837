// SPDX-License-Identifier: GPL-3.0-or-later
// The small dialog that asks for a password the connection window was not given.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace moneta {

/// "Please enter your password:" with a hidden-character box, "&Ok" and "Cancel".
/// Enter in the box acts as "&Ok", Escape as "Cancel".
class frmPassword : public QDialog {
    Q_OBJECT
  public:
    explicit frmPassword(QWidget* parent = nullptr);

    /// The text typed (meaningful after "&Ok").
    std::string Password() const;

    QLabel* lblPrompt() const { return prompt_; }
    QLineEdit* txtPassword() const { return password_; }
    QPushButton* cmdOk() const { return ok_; }
    QPushButton* cmdCancel() const { return cancel_; }

  private:
    QLabel* prompt_;
    QLineEdit* password_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace moneta
