// moneta: the currency converter. With a command-line option it works on
// standard output and needs no display; otherwise it opens the main window,
// once per desktop session.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/cli/command_line.h"
#include "app/main_window/frm_moneta.h"
#include "app/services/single_instance.h"

namespace {

constexpr const char* kNoDisplayMessage =
    "moneta: cannot open the window: no display could be reached (is DISPLAY or "
    "WAYLAND_DISPLAY set?).\n"
    "The command-line modes work without one; see 'moneta --help'.\n";

bool SeemsToHaveADisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;  // the user chose one; let it speak for itself
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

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

int main(int argc, char** argv) {
    // Before any QApplication: scripts and machines without a display must not need one.
    if (auto rc = RunCommandLine(argc, argv)) return *rc;
    if (!SeemsToHaveADisplay()) {
        std::fputs(kNoDisplayMessage, stderr);
        return 2;
    }

    QtMessageHandler previous = qInstallMessageHandler(FatalToUsage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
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
