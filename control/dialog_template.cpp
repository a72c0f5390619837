// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/dialog_template.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstring>
#include <vector>

#include "control/picture.h"
#include "platform/gui/face.h"
#include "platform/window.h"

namespace tazuv {
namespace {

constexpr char kDialogClass[] = "TazuvDialog";
constexpr int kProcSlot = 0;
constexpr int kSlots = 1;
constexpr int kListFieldHeight = 13;  // a drop-down list's closed height, in dialog units

/// Dialog units to pixels for one font.
struct DialogUnits {
    explicit DialogUnits(const QFont& font) {
        QFontMetrics metrics(font);
        int letters =
            metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The string holds 52 letters, so dividing by 26 gives twice the average width; adding 1
        // and halving rounds it.
        baseX = (letters / 26 + 1) / 2;
        baseY = metrics.height();
    }
    int X(int du) const { return (du * baseX + 2) / 4; }
    int Y(int du) const { return (du * baseY + 4) / 8; }
    int baseX;
    int baseY;
};

/// The Qt face of a dialog: Esc and the window's close button become IDCANCEL.
class DialogFace : public QDialog {
  public:
    DialogFace(HWND hDlg, QWidget* owner) : QDialog(owner), hDlg_(hDlg) {}
    // QDialog::reject is not called, so the face does not hide by itself: it stays up until the
    // procedure destroys the window.
    void reject() override { SendMessage(hDlg_, WM_COMMAND, WPARAM(IDCANCEL_), 0); }

  protected:
    void closeEvent(QCloseEvent* event) override {
        // Ignoring the event keeps Qt from closing the face on its own; the close is only a
        // request to the procedure, and is not sent once the window is gone.
        event->ignore();
        if (IsWindow(hDlg_)) reject();
    }

  private:
    static constexpr int IDCANCEL_ = 2;
    HWND hDlg_;
};

// Any non-zero answer of the procedure becomes 1; a zero answer, or a slot still without a
// procedure, leaves the message to DefWindowProc.
LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, kProcSlot));
    if (proc && proc(hwnd, msg, wParam, lParam)) return 1;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A window on its way out is hidden first; a dialog parented to it would go with it.
QWidget* OwnerWidget(HWND owner) {
    if (QWidget* face = GetFace(owner); face && face->isVisible()) return face;
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// A null text becomes an empty one; bytes are read as Latin-1.
QString QtText(const char* text) {
    return QString::fromLatin1(text ? text : "");
}

QWidget* MakeItem(const DialogItem& item, HWND hDlg, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (item.kind) {
        case ItemKind::DefPushButton:
        case ItemKind::PushButton: {
            auto* button = new QPushButton(QtText(item.text), parent);
            button->setDefault(item.kind == ItemKind::DefPushButton);
            button->setAutoDefault(true);
            int id = item.id;
            QObject::connect(button, &QPushButton::clicked,
                             [hDlg, id] { SendMessage(hDlg, WM_COMMAND, WPARAM(id), 0); });
            widget = button;
            break;
        }
        case ItemKind::GroupBox:
            widget = new QGroupBox(QtText(item.text), parent);
            break;
        case ItemKind::AutoRadio:
            widget = new QRadioButton(QtText(item.text), parent);
            break;
        case ItemKind::Edit:
        case ItemKind::PasswordEdit: {
            auto* edit = new QLineEdit(parent);
            if (item.kind == ItemKind::PasswordEdit) edit->setEchoMode(QLineEdit::Password);
            widget = edit;
            break;
        }
        case ItemKind::Text:
        case ItemKind::CentredText: {
            auto* label = new QLabel(QtText(item.text), parent);
            label->setWordWrap(item.cy > 10);
            label->setAlignment(item.kind == ItemKind::CentredText ? Qt::AlignHCenter | Qt::AlignTop
                                                                   : Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ItemKind::DropDownList:
            widget = new QComboBox(parent);
            break;
        case ItemKind::Icon: {
            auto* label = new QLabel(parent);
            label->setPixmap(ControlIcon(32));
            widget = label;
            break;
        }
    }
    widget->setProperty("dialogItemId", item.id);
    // An item without a tab stop is passed over by Tab; a radio button still
    // takes the focus from a click, its mnemonic or the arrow keys of its group.
    if (!item.tabStop)
        widget->setFocusPolicy(item.kind == ItemKind::AutoRadio ? Qt::ClickFocus : Qt::NoFocus);
    return widget;
}

// A label's mnemonic reaches the field on its row to its right (the nearest).
void ConnectMnemonics(const DialogTemplate& dialog, const std::vector<QWidget*>& widgets) {
    for (size_t i = 0; i < dialog.count; ++i) {
        const DialogItem& label = dialog.items[i];
        if (label.kind != ItemKind::Text || !label.text || !std::strchr(label.text, '&')) continue;
        QWidget* buddy = nullptr;
        int nearest = 1 << 30;
        for (size_t j = 0; j < dialog.count; ++j) {
            const DialogItem& field = dialog.items[j];
            bool isField = field.kind == ItemKind::Edit || field.kind == ItemKind::PasswordEdit ||
                           field.kind == ItemKind::DropDownList;
            // A list's cy includes its dropped part; counting all of it would put labels further
            // down on the list's row.
            int fieldBottom =
                field.y + (field.kind == ItemKind::DropDownList ? kListFieldHeight : field.cy);
            // The vertical spans must overlap; touching is not enough. A label from 15 to 23
            // shares the row of a field from 12 to 25, but not of one that starts at 26.
            bool sameRow = label.y + label.cy > field.y && label.y < fieldBottom;
            int gap = field.x - label.x;
            if (isField && sameRow && gap > 0 && gap < nearest) {
                nearest = gap;
                buddy = widgets[j];
            }
        }
        // The cast holds because MakeItem makes a QLabel for every Text item.
        if (buddy) static_cast<QLabel*>(widgets[i])->setBuddy(buddy);
    }
}

QDialog* BuildFace(const DialogTemplate& dialog, HWND hDlg, QWidget* owner) {
    auto* face = new DialogFace(hDlg, owner);
    QFont font(QString::fromLatin1(dialog.fontName));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(dialog.pointSize);
    face->setFont(font);
    face->setWindowTitle(QtText(dialog.caption));
    DialogUnits units(font);
    face->setFixedSize(units.X(dialog.cx), units.Y(dialog.cy));
    std::vector<QWidget*> widgets;
    QWidget* previousStop = nullptr;
    for (size_t i = 0; i < dialog.count; ++i) {
        const DialogItem& item = dialog.items[i];
        QWidget* widget = MakeItem(item, hDlg, face);
        int cy =
            item.kind == ItemKind::DropDownList ? std::min(item.cy, kListFieldHeight) : item.cy;
        widget->setGeometry(units.X(item.x), units.Y(item.y), units.X(item.cx), units.Y(cy));
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previousStop) QWidget::setTabOrder(previousStop, widget);
            previousStop = widget;
        }
        widgets.push_back(widget);
    }
    ConnectMnemonics(dialog, widgets);
    return face;
}

// Direct children come in creation order, hence in table order. Nothing happens when no child
// accepts Tab.
void FocusFirstTabStop(QDialog* face) {
    for (QWidget* child : face->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() & Qt::TabFocus) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The list's closed field is sized in dialog units for the old platform's thin
// arrow; Qt's frame and arrow take more, and would cut its items off. The field
// grows to the right as far as its longest item needs, staying inside the dialog.
void WidenToShowItems(QComboBox* combo) {
    constexpr int kMarginPx = 2;
    int wanted = combo->sizeHint().width();
    if (combo->width() >= wanted) return;
    if (QWidget* dialog = combo->parentWidget())
        wanted = std::min(wanted, dialog->width() - kMarginPx - combo->x());
    if (wanted > combo->width()) combo->resize(wanted, combo->height());
}

// Gives null both for a missing item and for one of another widget class, so callers need a single
// test.
template <typename T>
T* Item(HWND hDlg, int id) {
    return qobject_cast<T*>(GetDlgItem(hDlg, id));
}

}  // namespace

HWND CreateDialogParam(const DialogTemplate& dialog, HWND owner, DLGPROC proc, LPARAM param) {
    // Registration runs once per process and its result is kept; after a failure every later call
    // returns 0 too.
    static const bool registered = RegisterClass(kDialogClass, &DialogWindowProc, kSlots);
    if (!registered || !proc) return 0;
    HWND hDlg = CreateWindow(kDialogClass, dialog.caption);
    if (!hDlg) return 0;
    // The slot must be filled before WM_INITDIALOG is sent, or the procedure would not get it.
    SetWindowLongPtr(hDlg, kProcSlot, reinterpret_cast<intptr_t>(proc));
    QDialog* face = BuildFace(dialog, hDlg, OwnerWidget(owner));
    AttachFace(hDlg, face);
    bool focusFirst = SendMessage(hDlg, WM_INITDIALOG, 0, param) != 0;
    // The procedure may destroy the dialog while initialising it; face must not be touched after
    // that.
    if (!IsWindow(hDlg)) return 0;
    ShowWindow(hDlg, SW_SHOWNORMAL);
    face->activateWindow();
    if (focusFirst) FocusFirstTabStop(face);
    return hDlg;
}

// Only direct children are searched, not the inner widgets of a combo box. The first match wins,
// so an id shared by several labels, such as -1, finds just the first of them.
QWidget* GetDlgItem(HWND hDlg, int id) {
    QWidget* face = GetFace(hDlg);
    if (!face) return nullptr;
    for (QWidget* child : face->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property("dialogItemId").toInt() == id) return child;
    return nullptr;
}

// Label and button texts come back with their & marks. A drop-down list gives an empty text here;
// ComboGetText reads those.
std::string GetDlgItemText(HWND hDlg, int id) {
    QWidget* item = GetDlgItem(hDlg, id);
    if (auto* edit = qobject_cast<QLineEdit*>(item)) return edit->text().toLatin1().toStdString();
    if (auto* label = qobject_cast<QLabel*>(item)) return label->text().toLatin1().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(item))
        return button->text().toLatin1().toStdString();
    return "";
}

// Changes edit fields and labels only; other items are left as they are. The text ends at its
// first NUL.
void SetDlgItemText(HWND hDlg, int id, const std::string& text) {
    QWidget* item = GetDlgItem(hDlg, id);
    QString qtext = QString::fromLatin1(text.c_str());
    if (auto* edit = qobject_cast<QLineEdit*>(item)) edit->setText(qtext);
    if (auto* label = qobject_cast<QLabel*>(item)) label->setText(qtext);
}

// Ids without a radio button are skipped, and a check outside first..last leaves the whole range
// unchecked.
void CheckRadioButton(HWND hDlg, int first, int last, int check) {
    for (int id = first; id <= last; ++id) {
        auto* radio = Item<QRadioButton>(hDlg, id);
        if (!radio) continue;
        // Exclusive buttons refuse to be unchecked one by one.
        bool exclusive = radio->autoExclusive();
        radio->setAutoExclusive(false);
        radio->setChecked(id == check);
        radio->setAutoExclusive(exclusive);
    }
}

bool IsDlgButtonChecked(HWND hDlg, int id) {
    auto* button = Item<QAbstractButton>(hDlg, id);
    return button && button->isChecked();
}

void ComboAddString(HWND hDlg, int id, const std::string& text) {
    if (auto* combo = Item<QComboBox>(hDlg, id)) {
        int selected = combo->currentIndex();
        combo->addItem(QString::fromLatin1(text.c_str()));
        combo->setCurrentIndex(selected);  // adding an item selects nothing
        WidenToShowItems(combo);
    }
}

int ComboGetCurSel(HWND hDlg, int id) {
    auto* combo = Item<QComboBox>(hDlg, id);
    return combo ? combo->currentIndex() : -1;
}

void ComboSetCurSel(HWND hDlg, int id, int index) {
    auto* combo = Item<QComboBox>(hDlg, id);
    // An index outside the list clears the selection: with five entries, 5 acts like -1.
    if (combo) combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// A missing list counts as empty, so a loop over its positions does not run.
int ComboGetCount(HWND hDlg, int id) {
    auto* combo = Item<QComboBox>(hDlg, id);
    return combo ? combo->count() : 0;
}

std::string ComboGetText(HWND hDlg, int id, int index) {
    auto* combo = Item<QComboBox>(hDlg, id);
    if (!combo || index < 0 || index >= combo->count()) return "";
    return combo->itemText(index).toLatin1().toStdString();
}

}  // namespace tazuv
