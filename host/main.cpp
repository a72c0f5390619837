// tazu, the server host: owns the serial port and the modem for one client
// control, shows the line in its terminal window and routes every transaction
// into the engine. Without a display it runs on Qt's offscreen platform.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "app/version/version_text.h"
#include "host/tty_dialogs.h"
#include "host/tty_face.h"
#include "host/tty_window.h"
#include "platform/window.h"
#include "platform/winexec.h"

namespace {

/// The display system to run on, unless the user chose one: the desktop's, with
/// offscreen behind it, so a display that went away (a stale DISPLAY in a cron
/// job) never stops the host from serving its client.
const char* DisplayPlatforms() {
    if (std::getenv("WAYLAND_DISPLAY")) return "wayland;xcb;offscreen";
    if (std::getenv("DISPLAY")) return "xcb;offscreen";
    return "offscreen";
}

}  // namespace

int main(int argc, char** argv) {
    if (moneta::AsksForVersion(argc, argv)) return moneta::PrintVersion("tazu");
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", DisplayPlatforms(), 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tazu"));
    QApplication::setWindowIcon(QIcon(TTYPicture(64)));
    // The window's destruction ends the program, not the last widget closing.
    QApplication::setQuitOnLastWindowClosed(false);

    HWND hWnd = CreateTTYWindow();
    if (!hWnd) {
        if (const char* why = StartFailure()) {
            std::fprintf(stderr, "tazu: %s\n", why);
            return 1;
        }
        return 0;
    }
    ShowWindow(hWnd, GetStartupShowCommand());
    UpdateTTYWindow(hWnd);
    return RunTTYMessageLoop();
}
