// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/modem_finder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "control/dialog_template.h"
#include "control/login_dialog.h"
#include "control/strings.h"
#include "include/tazu.h"
#include "platform/gui/face.h"
#include "platform/messagebox.h"
#include "platform/window.h"

namespace tazuv {
namespace {

struct Speed {
    int32_t code;
    int32_t bitsPerSecond;
};

// Fastest first: the search stops at the first speed that answers, so the order decides which one
// is reported. The code goes to the control, the plain speed to the user.
constexpr Speed kSpeeds[] = {{0xFF17, 14400}, {0xFF16, 9600}, {0xFF14, 2400}, {0xFF13, 1200}};
constexpr uint16_t kPorts = 4;
// At most 4 ports * 2 passes * 4 speeds = 32 trials.
constexpr int kPasses = 2;
constexpr int32_t kSearchTimeoutSecs = 4;
constexpr int32_t kFinalTimeoutSecs = 40;
constexpr int32_t kSettleMs = 1500;
constexpr char kResetCommand[] = "ATZE1V1";
constexpr int kFoundMessage = 843;

constexpr DialogItem kModemItems[] = {
    {-1, ItemKind::Text, "Finding modem.  Please wait, this may take up to 30 seconds.", 17, 9, 101,
     23, false},
};
constexpr DialogTemplate kModemTemplate = {
    "Modem", 126, 42, "MS Sans Serif", 8, kModemItems, sizeof kModemItems / sizeof kModemItems[0],
};

constexpr int kExposeWaitMs = 1000;

// The search runs inside the button's handling, and every step is a send that
// waits for the host without serving this program's own events: the box would
// never be painted. It is painted once it is on screen, before the search, and
// again before every test, so it shows its text all through.
QPointer<QWidget> progressBox;

// Waits (a bounded while) until the window system shows the box; the timer only
// wakes the wait, which otherwise sleeps until an event comes.
void WaitUntilShown(QWidget* box) {
    QWindow* window = box->windowHandle();
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    wake.start(20);
    while (window && !window->isExposed() && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

void PaintProgressBox() {
    if (progressBox) progressBox->repaint();
}

/// The box is shown for the search's time and forgotten afterwards.
struct ProgressBoxShown {
    explicit ProgressBoxShown(HWND box) {
        progressBox = GetFace(box);
        if (progressBox) WaitUntilShown(progressBox);
        PaintProgressBox();
    }
    ~ProgressBoxShown() { progressBox = nullptr; }
};

int32_t LastError(tagTAZUCLI* cli) {
    int32_t error = 0;
    TZLASTERROR(cli, nullptr, &error);
    return error;
}

}  // namespace

int32_t TestPortAtBaud(tagTAZUCLI* cli, uint16_t wPort, int32_t lBaud) {
    // Clears any earlier error, so that what is read below belongs to this trial.
    TZRESETERROR(cli, nullptr, 1);
    TZPORT(cli, nullptr, wPort);
    TZBAUDRATE(cli, nullptr, lBaud);
    TZCONNECT(cli, nullptr, 1);
    if (LastError(cli) == TAZU_ERR_NOCONNECT) return kPortUnavailable;
    TZWAIT(cli, nullptr, kSettleMs);
    TZMODEMCOMMAND(cli, nullptr, kResetCommand);
    // Must be read before the next line resets it. The port is then closed whatever the result,
    // leaving it free for the next trial.
    int32_t error = LastError(cli);
    TZRESETERROR(cli, nullptr, 1);
    TZCONNECT(cli, nullptr, 0);
    return error == 0 ? kModemAnswered : kModemSilent;
}

int32_t FindModem(tagTAZUCLI* cli, uint16_t* wPort, int32_t* lBaud) {
    TZTIMEOUT(cli, nullptr, kSearchTimeoutSecs);
    for (uint16_t port = 0; port < kPorts; ++port) {
        for (int pass = 0; pass < kPasses; ++pass) {
            for (const Speed& speed : kSpeeds) {
                if (wPort) *wPort = port;
                if (lBaud) *lBaud = speed.bitsPerSecond;
                PaintProgressBox();
                if (TestPortAtBaud(cli, uint16_t(port + 1), speed.code) == kModemAnswered) {
                    TZTIMEOUT(cli, nullptr, kFinalTimeoutSecs);
                    return kModemAnswered;
                }
            }
        }
    }
    TZTIMEOUT(cli, nullptr, kFinalTimeoutSecs);
    return kModemSilent;
}

uint16_t LoginDlgProc_WM_COMMAND_IDC_FINDMODEM(tagTAZUCLI* cli, HWND hDlg, UINT, WPARAM, LPARAM) {
    HWND box = CreateDialogParam(kModemTemplate, GetActiveWindow(), &GENERICDLGPROC, 0);
    if (!box) return 0;
    uint16_t port = 0;
    int32_t speed = 0;
    int32_t found = kModemSilent;
    {
        ProgressBoxShown shown(box);
        found = FindModem(cli, &port, &speed);
    }
    if (found == kModemAnswered) {
        char text[96];
        std::snprintf(text, sizeof text, LoadControlString(kFoundMessage), long(speed),
                      int(port + 1));
        MessageBox(0, text, "Modem", MB_OK);
        char item[16];
        std::snprintf(item, sizeof item, "COM%u", unsigned(port + 1));
        SetComboText(hDlg, IDC_PORT, item);
        std::snprintf(item, sizeof item, "%lu", static_cast<unsigned long>(speed));
        SetComboText(hDlg, IDC_BAUDRATE, item);
    }
    DestroyWindow(box);
    return 1;
}

}  // namespace tazuv

uint16_t GENERICDLGPROC(uint16_t, uint32_t uMsg, uint16_t, intptr_t) {
    return uMsg == WM_INITDIALOG ? 1 : 0;
}
