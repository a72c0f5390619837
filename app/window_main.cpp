// SPDX-License-Identifier: GPL-3.0-or-later
// The window of moneta, in a library of its own that the program loads only when
// no command-line mode was asked for: opens the main window, once per desktop
// session.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/client_control/tazu_online_control.h"
#include "app/history/history_book.h"
#include "app/icon/app_icon.h"
#include "app/main_window/frm_moneta.h"
#include "app/services/single_instance.h"
#include "app/window_entry.h"

namespace {

// The toolkit ends the program with abort() when no window system can be
// reached; a user (or a script) gets a sentence and the usage status instead.
void FatalToUsage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        return;
    }
    std::fprintf(stderr, "%s\n%s", qPrintable(text), kNoDisplayMessage);
    std::_Exit(2);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int MonetaWindowMain(int argc, char** argv) {
    QtMessageHandler previous = qInstallMessageHandler(FatalToUsage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QStringLiteral("Moneta"));
    // The desktop matches the window to moneta.desktop by this name (its
    // icon in a task bar, its entry in the dock).
    QGuiApplication::setDesktopFileName(QStringLiteral("moneta"));
    QApplication::setWindowIcon(moneta::ApplicationIcon());
    moneta::InstallTazuOnlineControl();
    moneta::SetHistorySaver(moneta::SaveWithHistory);

    moneta::SingleInstance instance(moneta::SingleInstance::DefaultServerName());
    if (!instance.Claim()) return 0;  // the running copy has been brought to the front

    moneta::frmMoneta window;
    QObject::connect(&instance, &moneta::SingleInstance::activationRequested, &window,
                     &moneta::frmMoneta::BringToFront);
    QObject::connect(&window, &moneta::frmMoneta::unloaded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    window.Load();
    return app.exec();
}
