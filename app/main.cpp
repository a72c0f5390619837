// moneta: the currency converter. With a command-line option it converts on
// standard output and needs no display; otherwise it opens the main window,
// once per desktop session.
#include <QApplication>

#include "app/cli/command_line.h"
#include "app/main_window/frm_moneta.h"
#include "app/services/single_instance.h"
#include "app/update_cli/update_command.h"

int main(int argc, char** argv) {
    // Before any QApplication: scripts and machines without a display must not need one.
    if (auto rc = moneta::RunUpdateCommandLine(argc, argv)) return *rc;
    if (auto rc = RunCommandLine(argc, argv)) return *rc;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Moneta"));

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
