// SPDX-License-Identifier: GPL-3.0-or-later
// tazu, the server host: owns the serial port and the modem for one client
// control, shows the line in its terminal window and routes every transaction
// into the engine. Without a display it runs on Qt's offscreen platform.
#include <QApplication>
#include <QIcon>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/version/version_text.h"
#include "host/tty_client_watch.h"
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

constexpr const char* kUsage =
    "Usage: tazu [--help] [--version]\n"
    "\n"
    "The server host of Moneta's modem line. The client control starts one copy\n"
    "for each of its instances; it owns the serial port and shows the line in its\n"
    "terminal window. It takes no other options; the display it runs on is\n"
    "chosen with QT_QPA_PLATFORM (offscreen without a display).\n";

/// What the command line asks for: to run, usage (0) or a usage error (2).
enum class Request { Run, Usage, Wrong };

/// The arguments. The host is started with none; anything else is a person at a
/// shell, who gets the usage instead of a server nobody talks to.
Request ReadArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) continue;
        std::fprintf(stderr, "tazu: unknown option: %s\n\n%s", argv[i], kUsage);
        return Request::Wrong;
    }
    return argc > 1 ? Request::Usage : Request::Run;
}

}  // namespace

int main(int argc, char** argv) {
    if (moneta::AsksForVersion(argc, argv)) return moneta::PrintVersion("tazu");
    // Before any display is opened: the usage needs none.
    switch (ReadArguments(argc, argv)) {
        case Request::Usage:
            std::fputs(kUsage, stdout);
            return 0;
        case Request::Wrong:
            return 2;
        case Request::Run:
            break;
    }
    // The standard streams are the starter's: once it is gone a message there
    // must fail, not end the host before it has hung up and cleaned up.
    std::signal(SIGPIPE, SIG_IGN);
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
    StartClientWatch(hWnd);
    ShowWindow(hWnd, GetStartupShowCommand());
    UpdateTTYWindow(hWnd);
    return RunTTYMessageLoop();
}
