// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/tty_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "host/tty_comm.h"
#include "host/tty_face.h"
#include "host/tty_font.h"
#include "host/tty_screen.h"
#include "host/tty_strings.h"
#include "platform/system_figures.h"

// Builds the terminal's settings and about dialogs from Qt widgets and draws the picture used by
// the about box and the program icon. Each control carries its numeric id as its object name, and
// lookups go through that name. The settings dialog loads the terminal record into its controls
// when built and writes them back on Ok; a chosen font and colour go into the record at once. The
// value tables run parallel to consecutive strings, so their order must match the string table.
const uint16_t kBaudTable[13] = {0xFF10, 0xFF11, 0xFF12, 0xFF13, 0xFF14, 0xFF15, 0xFF16,
                                 0xFF17, 0xFF18, 0xFF1B, 0xFF1F, 0xFF23, 0xFF27};
// Rows 1 and 2 store 2 and 1, so a row index cannot stand in for the parity value.
const uint16_t kParityTable[5] = {0, 2, 1, 3, 4};
// The stored value is a code, not a count: the first row, one stop bit, is 0.
const uint16_t kStopBitsTable[3] = {0, 1, 2};

namespace {

// Ids must be unique within a dialog, because controls are searched by them. The Ok and Cancel
// buttons use the bare numbers 1 and 2.
enum Control {
    IDD_PORTCB = 544,
    IDD_BAUDCB = 545,
    IDD_DATABITSCB = 546,
    IDD_PARITYCB = 547,
    IDD_STOPBITSCB = 548,
    IDD_DTRDSR = 549,
    IDD_RTSCTS = 550,
    IDD_XONXOFF = 551,
    IDD_AUTOWRAP = 552,
    IDD_NEWLINE = 553,
    IDD_LOCALECHO = 554,
    IDD_FONT = 555,
    IDD_USECNRECEIVE = 556,
    IDD_DISPLAYERRORS = 557,
    IDD_ABOUTICON = 528,
    IDD_TITLELINE = 529,
    IDD_SUBTITLELINE = 530,
    IDD_VERSION = 531,
    IDD_WINDOWSMODE = 532,
    IDD_FREEMEM = 533,
    IDD_RESOURCES = 534,
};

// Data bits of list row 0; row and value differ by this much, so 8 data bits are row 3.
constexpr int kFirstDataBits = 5;

// A function-local static is built on first use, so the chooser can be set even during static
// initialisation elsewhere.
TTYFontChooser& Chooser() {
    static TTYFontChooser chooser;
    return chooser;
}

// Asks for a font, then a colour. Cancelling the font dialog returns false with nothing changed;
// cancelling just the colour still takes the font and returns true.
bool ChooseWithQt(QWidget* parent, tagLOGFONT* lf, COLORREF* rgb) {
    bool accepted = false;
    QFont font = QFontDialog::getFont(&accepted, FontFromLogFont(*lf), parent,
                                      QStringLiteral("Font"), QFontDialog::MonospacedFonts);
    if (!accepted) return false;
    QColor color =
        QColorDialog::getColor(ColorFromRef(*rgb), parent, QStringLiteral("Text Colour"));
    LogFontFromFont(font, lf);
    // A cancelled colour dialog yields an invalid colour, and the old one is kept.
    if (color.isValid()) *rgb = RefFromColor(color);
    return true;
}

// Searches nested children too, since most controls belong to a group box. T must fit the widget
// created under the id: asking for a QCheckBox with a list's id gives null.
template <typename T>
T* Named(const QObject* dialog, int id) {
    return dialog->findChild<T*>(QString::number(id));
}

QWidget* Numbered(QWidget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

QComboBox* NewList(QWidget* parent, int id) {
    auto* list = new QComboBox(parent);
    Numbered(list, id);
    return list;
}

QCheckBox* NewCheck(QWidget* parent, const char* text, int id) {
    auto* check = new QCheckBox(QString::fromLatin1(text), parent);
    Numbered(check, id);
    return check;
}

/// Selected value of a list, or current when nothing is selected.
uint16_t SelectedValue(const QComboBox* list, uint16_t current) {
    // No selection means the record held a value no row offers and the user picked none; returning
    // current lets it survive Ok.
    if (list->currentIndex() < 0) return current;
    return uint16_t(list->currentData().toUInt());
}

}  // namespace

// An empty chooser brings back the Qt dialogs, because SelectFont falls back to them.
void SetTTYFontChooser(TTYFontChooser chooser) {
    Chooser() = std::move(chooser);
}

// Row i shows string firstString + i and carries values[i] as its data. With the parity table and
// current 1, row 2 is selected, since values[2] is 1.
void FillComboBox(QComboBox* list, int firstString, const uint16_t* values, int count,
                  uint16_t current) {
    list->clear();
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        list->addItem(QString::fromLatin1(LoadTTYString(firstString + i)), QVariant(values[i]));
        if (values[i] == current) selected = i;
    }
    // Needed even without a match: a combo box selects the first item added to it by itself, so an
    // unlisted value would look like row 0 and be saved as such on Ok.
    list->setCurrentIndex(selected);
}

// Creates every control, then fills them from the record. info must not be null and must outlive
// the dialog, which keeps the pointer without owning it.
TTYSettingsDialog::TTYSettingsDialog(HWND hWnd, tagTTYINFO* info, QWidget* parent)
    : QDialog(parent), hWnd_(hWnd), info_(info) {
    setObjectName(QStringLiteral("101"));
    setWindowTitle(QStringLiteral("TTY Settings..."));

    auto* com = new QGroupBox(QStringLiteral("&COM Options:"), this);
    auto* comForm = new QFormLayout;
    struct ListRow {
        const char* label;
        int id;
    };
    for (ListRow row : {ListRow{"&Port:", IDD_PORTCB},
                        {"&Baud Rate:", IDD_BAUDCB},
                        {"&Data Bits:", IDD_DATABITSCB},
                        {"P&arity:", IDD_PARITYCB},
                        {"&Stop Bits:", IDD_STOPBITSCB}}) {
        QComboBox* list = NewList(com, row.id);
        auto* label = new QLabel(QString::fromLatin1(row.label), com);
        // The marked letter of a label works through its buddy: Alt+P moves the focus to the port
        // list.
        label->setBuddy(list);
        comForm->addRow(label, list);
    }
    auto* flow = new QHBoxLayout;
    flow->addWidget(NewCheck(com, "DTR/DSR", IDD_DTRDSR));
    flow->addWidget(NewCheck(com, "RTS/CTS", IDD_RTSCTS));
    flow->addWidget(NewCheck(com, "XON/XOFF", IDD_XONXOFF));
    // A row without a label spans both columns of the form.
    comForm->addRow(flow);
    com->setLayout(comForm);

    auto* tty = new QGroupBox(QStringLiteral("&TTY Options:"), this);
    auto* ttyBox = new QVBoxLayout(tty);
    ttyBox->addWidget(NewCheck(tty, "Autowrap", IDD_AUTOWRAP));
    ttyBox->addWidget(NewCheck(tty, "New Line", IDD_NEWLINE));
    ttyBox->addWidget(NewCheck(tty, "Local Echo", IDD_LOCALECHO));
    auto* font = new QPushButton(QStringLiteral("&Font"), tty);
    Numbered(font, IDD_FONT);
    ttyBox->addWidget(font);

    auto* options = new QGroupBox(QStringLiteral("Control &Options"), this);
    auto* optionBox = new QVBoxLayout(options);
    optionBox->addWidget(NewCheck(options, "Use CN_RECEIVE Notifications", IDD_USECNRECEIVE));
    optionBox->addWidget(NewCheck(options, "Display Errors", IDD_DISPLAYERRORS));

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    Numbered(ok, 1);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Numbered(cancel, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(tty);
    right->addWidget(options);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* grid = new QGridLayout(this);
    grid->addWidget(com, 0, 0);
    grid->addLayout(right, 0, 1);
    // Row 1, one row high and two columns wide, so the buttons sit under both groups.
    grid->addLayout(buttons, 1, 0, 1, 2);

    // The record is written before accept, so it is up to date when exec returns. Cancel goes
    // straight to reject and drops the edits in the controls, but not a font already chosen.
    connect(ok, &QPushButton::clicked, this, [this] {
        ReadBack();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(font, &QPushButton::clicked, this, [this] { SelectFont(); });
    // Comes last, because it looks the controls up by id and needs them all to exist.
    FillControls();
}

TTYSettingsDialog::~TTYSettingsDialog() {
    info_ = nullptr;  // the record is detached with the dialog
}

// Asking for a plain QWidget matches a control of any kind; an id the dialog did not create gives
// null.
QWidget* TTYSettingsDialog::Control(int id) const {
    return Named<QWidget>(this, id);
}

// Meant to run once per dialog: the port and data-bit rows are appended without clearing the lists
// first.
void TTYSettingsDialog::FillControls() {
    auto* ports = Named<QComboBox>(this, IDD_PORTCB);
    // Row n holds port n + 1, the relation ReadBack relies on. HighestTTYPort counts the record's
    // own port in, so a port above the usual range still gets a row.
    for (int port = 1; port <= HighestTTYPort(info_); ++port)
        ports->addItem(QString::fromStdString(TTYPortName(port)));
    // Port 3 selects row 2. Port 0 selects nothing, and ReadBack then leaves bPort as it is.
    ports->setCurrentIndex(info_->bPort >= 1 && info_->bPort <= ports->count() ? info_->bPort - 1
                                                                               : -1);
    FillComboBox(Named<QComboBox>(this, IDD_BAUDCB), IDS_BAUD110, kBaudTable, 13, info_->wBaudRate);
    FillComboBox(Named<QComboBox>(this, IDD_PARITYCB), IDS_PARITYNONE, kParityTable, 5,
                 info_->bParity);
    FillComboBox(Named<QComboBox>(this, IDD_STOPBITSCB), IDS_ONESTOPBIT, kStopBitsTable, 3,
                 info_->bStopBits);
    auto* dataBits = Named<QComboBox>(this, IDD_DATABITSCB);
    for (int bits = kFirstDataBits; bits <= 8; ++bits) dataBits->addItem(QString::number(bits));
    // A size outside 5 to 8 selects nothing, so ReadBack keeps it unless the user picks a row.
    dataBits->setCurrentIndex(
        info_->bByteSize >= 5 && info_->bByteSize <= 8 ? info_->bByteSize - kFirstDataBits : -1);
    Named<QCheckBox>(this, IDD_DTRDSR)->setChecked(info_->bFlowCtrl & kFlowDtrDsr);
    Named<QCheckBox>(this, IDD_RTSCTS)->setChecked(info_->bFlowCtrl & kFlowRtsCts);
    Named<QCheckBox>(this, IDD_XONXOFF)->setChecked(info_->bFlowCtrl & kFlowXonXoff);
    Named<QCheckBox>(this, IDD_AUTOWRAP)->setChecked(info_->fAutoWrap);
    Named<QCheckBox>(this, IDD_NEWLINE)->setChecked(info_->fNewLine);
    Named<QCheckBox>(this, IDD_LOCALECHO)->setChecked(info_->fLocalEcho);
    Named<QCheckBox>(this, IDD_USECNRECEIVE)->setChecked(info_->fUseCNReceive);
    Named<QCheckBox>(this, IDD_DISPLAYERRORS)->setChecked(info_->fDisplayErrors);
    // The port and the notification mode change only while the port is closed.
    ports->setEnabled(!info_->fConnected);
    // OpenConnection sets up notifications by this flag and ProcessCOMMNotification reads it again
    // on each one, so both must see the same value while the port is open. A disabled box still
    // keeps its state, so ReadBack writes the same mode back.
    Named<QCheckBox>(this, IDD_USECNRECEIVE)->setEnabled(!info_->fConnected);
}

// Copies the controls into the record; a list without a selection leaves its field unchanged. Only
// the record changes here: an open port takes new settings through SetupConnection, which this
// dialog does not call.
void TTYSettingsDialog::ReadBack() {
    auto* ports = Named<QComboBox>(this, IDD_PORTCB);
    // Port numbers from HighestTTYPort stop at 255, so row index plus one fits the byte.
    if (ports->currentIndex() >= 0) info_->bPort = uint8_t(ports->currentIndex() + 1);
    info_->wBaudRate = SelectedValue(Named<QComboBox>(this, IDD_BAUDCB), info_->wBaudRate);
    auto* dataBits = Named<QComboBox>(this, IDD_DATABITSCB);
    if (dataBits->currentIndex() >= 0)
        info_->bByteSize = uint8_t(dataBits->currentIndex() + kFirstDataBits);
    info_->bParity = uint8_t(SelectedValue(Named<QComboBox>(this, IDD_PARITYCB), info_->bParity));
    info_->bStopBits =
        uint8_t(SelectedValue(Named<QComboBox>(this, IDD_STOPBITSCB), info_->bStopBits));
    // Built from zero, so clearing a box clears its bit; any bit beyond these three is dropped.
    uint8_t flow = 0;
    if (Named<QCheckBox>(this, IDD_DTRDSR)->isChecked()) flow |= kFlowDtrDsr;
    if (Named<QCheckBox>(this, IDD_RTSCTS)->isChecked()) flow |= kFlowRtsCts;
    if (Named<QCheckBox>(this, IDD_XONXOFF)->isChecked()) flow |= kFlowXonXoff;
    info_->bFlowCtrl = flow;
    info_->fAutoWrap = Named<QCheckBox>(this, IDD_AUTOWRAP)->isChecked();
    info_->fNewLine = Named<QCheckBox>(this, IDD_NEWLINE)->isChecked();
    info_->fLocalEcho = Named<QCheckBox>(this, IDD_LOCALECHO)->isChecked();
    info_->fUseCNReceive = Named<QCheckBox>(this, IDD_USECNRECEIVE)->isChecked();
    info_->fDisplayErrors = Named<QCheckBox>(this, IDD_DISPLAYERRORS)->isChecked();
}

// The choice takes effect at once and stays even if the dialog is then cancelled.
void TTYSettingsDialog::SelectFont() {
    TTYFontChooser choose = Chooser() ? Chooser() : TTYFontChooser(&ChooseWithQt);
    // The chooser gets a copy of the colour but the record's own font, so a chooser that returns
    // false must leave the font untouched, as ChooseWithQt does.
    COLORREF color = info_->rgbFGColor;
    if (!choose(this, &info_->lfTTYFont, &color)) return;
    info_->rgbFGColor = color;
    // Called after font and colour are both in the record, which is what it is handed.
    ResetTTYScreen(hWnd_, info_);
}

// exec runs an event loop of its own and returns when the dialog closes, so info must stay valid
// while other messages are handled.
void RunSettingsDialog(HWND hWnd, tagTTYINFO* info) {
    if (!info) return;
    TTYSettingsDialog dialog(hWnd, info, TTYFrameOf(hWnd));
    dialog.exec();
}

// Draws on a grid of 16 units scaled to size. At 64 a unit is 4 pixels, and the rounded case runs
// from (4, 8) to (60, 48). A QPixmap needs the application object to exist first.
QPixmap TTYPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Dividing by 16.0 keeps the fraction: size 24 gives 1.5, not 1.
    const qreal unit = size / 16.0;
    p.setBrush(QColor(0x2E, 0x34, 0x40));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(unit, unit * 2, unit * 14, unit * 10), unit, unit);
    // Later shapes cover earlier ones, so the screen must follow the case.
    p.setBrush(QColor(0x10, 0x60, 0x30));
    p.drawRect(QRectF(unit * 2, unit * 3, unit * 12, unit * 8));
    // Two slanted strokes and a bar form a prompt; the pen is 0.8 units wide, 3.2 pixels at size
    // 64.
    p.setPen(QPen(QColor(0x90, 0xF0, 0x90), unit * 0.8));
    p.drawLine(QPointF(unit * 3.5, unit * 5), QPointF(unit * 5.5, unit * 7));
    p.drawLine(QPointF(unit * 5.5, unit * 7), QPointF(unit * 3.5, unit * 9));
    p.drawLine(QPointF(unit * 7, unit * 9), QPointF(unit * 10, unit * 9));
    // The pen goes off again, or the stand would get a green outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x34, 0x40));
    p.drawRect(QRectF(unit * 6, unit * 12, unit * 4, unit * 2));
    p.drawRect(QRectF(unit * 4, unit * 14, unit * 8, unit));
    return picture;
}

QString TTYDisplayMode() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) return QStringLiteral("X11 display");
    // Matched by prefix, to take in variants such as wayland-egl.
    if (platform.startsWith(QLatin1String("wayland"))) return QStringLiteral("Wayland display");
    if (platform == QLatin1String("offscreen")) return QStringLiteral("No display (offscreen)");
    if (platform.isEmpty()) return QString::fromLatin1(LoadTTYString(IDS_MODE_UNDEF));
    // Other platforms show under their Qt name: minimal becomes "minimal display".
    return platform + QStringLiteral(" display");
}

// Memory and resource figures are read once, while the dialog is built, and do not change while it
// is open.
TTYAboutDialog::TTYAboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("About the Tazuhost"));
    auto* icon = new QLabel(this);
    Numbered(icon, IDD_ABOUTICON);
    icon->setPixmap(TTYPicture(32));
    // Hidden but still found by its id; the picture the user sees is painted by paintEvent.
    icon->hide();
    auto* name = new QLabel(QStringLiteral("tazu"), this);
    Numbered(name, IDD_TITLELINE);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* product = new QLabel(QStringLiteral("Corvane Tazu server host"), this);
    Numbered(product, IDD_SUBTITLELINE);
    auto* version = new QLabel(QString::fromLatin1(LoadTTYString(IDS_VERSION)), this);
    Numbered(version, IDD_VERSION);
    auto* mode = new QLabel(TTYDisplayMode(), this);
    Numbered(mode, IDD_WINDOWSMODE);

    const plat::SystemFigures figures = plat::ReadSystemFigures();
    char memory[64];
    // Whole kilobytes, rounded down: 1,048,576 bytes read "1024 KB Free".
    std::snprintf(memory, sizeof memory, "%lu KB Free",
                  static_cast<unsigned long>(figures.qwFreeMemory / 1024));
    char resources[16];
    // The doubled percent sign prints one, so 42 reads "42%".
    std::snprintf(resources, sizeof resources, "%d%%", figures.SystemResourcesFree());
    auto* freeMemory = new QLabel(QString::fromLatin1(memory), this);
    Numbered(freeMemory, IDD_FREEMEM);
    auto* freeResources = new QLabel(QString::fromLatin1(resources), this);
    Numbered(freeResources, IDD_RESOURCES);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    Numbered(ok, 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* facts = new QFormLayout;
    facts->addRow(QStringLiteral("Memory:"), freeMemory);
    facts->addRow(QStringLiteral("System Resources:"), freeResources);
    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(product);
    text->addWidget(version);
    text->addWidget(mode);
    text->addLayout(facts);
    text->addWidget(ok, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(this);
    // 84 is the 10-pixel offset, the 64-pixel picture and 10 pixels of gap, which keeps the text
    // clear of the picture.
    row->addSpacing(84);  // bitmap 500 is drawn at (10, 10), 64 by 64
    row->addLayout(text);
    // The picture is painted, not laid out, so the layout reserves no height for it; 84 leaves 10
    // pixels below it.
    setMinimumHeight(84);
}

QWidget* TTYAboutDialog::Control(int id) const {
    return Named<QWidget>(this, id);
}

// The base class paints first, so the picture lands on top of its background.
void TTYAboutDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    p.drawPixmap(10, 10, TTYPicture(64));
}

// The dialog lives on the stack and exec blocks until it closes, so each call builds a new one
// with fresh figures.
void RunAboutDialog(HWND hWnd) {
    TTYAboutDialog dialog(TTYFrameOf(hWnd));
    dialog.exec();
}
