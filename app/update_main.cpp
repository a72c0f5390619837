// SPDX-License-Identifier: GPL-3.0-or-later
// The online update without a window, in a library of its own that brings the
// widgets the client control needs: makes the application, puts the real
// control in place and runs `moneta --update`.
#include <QApplication>
#include <cstdlib>

#include "app/client_control/tazu_online_control.h"
#include "app/history/history_book.h"
#include "app/update_cli/update_command.h"
#include "app/update_entry.h"

extern "C" __attribute__((visibility("default"))) int MonetaUpdateMain(int argc, char** argv) {
    // Nothing of the update is shown, and a script's or cron's DISPLAY may name
    // a display long gone: the update draws offscreen (and so does the server
    // host it starts, which inherits the choice) unless the user chose a platform.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Standard error carries the update's own messages, which scripts read: the
    // toolkit's chatter about the platform (and the host's, which inherits the
    // rule) stays out of it; its critical messages still come.
    const char* rules = std::getenv("QT_LOGGING_RULES");
    if (!rules || !*rules)
        setenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Moneta"));
    moneta::InstallTazuOnlineControl();
    moneta::SetHistorySaver(moneta::SaveWithHistory);
    return moneta::RunUpdateCommandLine(argc, argv).value_or(moneta::kUpdateExitUsage);
}
