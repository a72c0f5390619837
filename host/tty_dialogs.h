// SPDX-License-Identifier: GPL-3.0-or-later
// The host's two dialogs: "TTY Settings..." edits the port and terminal settings
// of the terminal record and chooses the screen font; "About the Tazuhost" shows
// the program's name and a few facts about the running system.
//
// Controls carry their numbers as object names ("544" is the port list), so
// tests and the code address them the same way.
#pragma once

#include <QDialog>
#include <functional>

#include "host/tty_info.h"

class QComboBox;

/// Runs the Settings dialog on info modally (owner: the host window). On "Ok" the
/// controls are read back into info; "Cancel" keeps every setting, except a font
/// chosen meanwhile. Reconfiguring an open port afterwards is the caller's part.
void RunSettingsDialog(HWND hWnd, tagTTYINFO* info);
/// Runs the About dialog modally.
void RunAboutDialog(HWND hWnd);

/// The Settings dialog itself (template 101).
class TTYSettingsDialog : public QDialog {
  public:
    TTYSettingsDialog(HWND hWnd, tagTTYINFO* info, QWidget* parent = nullptr);
    ~TTYSettingsDialog() override;
    /// A control by its number, nullptr for an unknown number.
    QWidget* Control(int id) const;

  private:
    void FillControls();
    void ReadBack();
    void SelectFont();

    HWND hWnd_;
    tagTTYINFO* info_;  // attached while the dialog lives
};

/// The About dialog (template 100).
class TTYAboutDialog : public QDialog {
  public:
    explicit TTYAboutDialog(QWidget* parent = nullptr);
    QWidget* Control(int id) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The font chooser: on accept it updates the description and the colour and
/// answers true. Tests replace it; an empty function restores the real one
/// (fixed-pitch fonts only, then the text colour).
using TTYFontChooser = std::function<bool(QWidget* parent, tagLOGFONT* lf, COLORREF* rgb)>;
void SetTTYFontChooser(TTYFontChooser chooser);

/// Fills a list from string firstString on with one entry per value, selecting
/// the entry whose value is current (none when no value matches).
void FillComboBox(QComboBox* list, int firstString, const uint16_t* values, int count,
                  uint16_t current);
/// The rate codes, parity values and stop-bit values the lists offer, in order.
extern const uint16_t kBaudTable[13];
extern const uint16_t kParityTable[5];
extern const uint16_t kStopBitsTable[3];

/// The program's picture (icon 400, bitmap 500), drawn at the given size.
QPixmap TTYPicture(int size);
/// The display system the program runs on, for the About dialog's mode line.
QString TTYDisplayMode();
