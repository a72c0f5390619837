// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's main window on a real X server (Xvfb): it carries its own
// icon (_NET_WM_ICON) and the class the desktop matches to moneta.desktop.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>

#include "tests/support/temp_session.h"

namespace {

// An X server of the test's own, on the first free display.
class PrivateXServer {
  public:
    PrivateXServer() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return;
        // -displayfd 1: the server writes its display number once it accepts clients.
        server_.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        if (!server_.waitForStarted(10000)) return;
        QElapsedTimer clock;
        clock.start();
        while (!server_.canReadLine() && clock.elapsed() < 10000) server_.waitForReadyRead(100);
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) display_ = ":" + QString::fromLatin1(number);
    }
    ~PrivateXServer() {
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(1000);
    }
    const QString& display() const { return display_; }

  private:
    QProcess server_;
    QString display_;
};

QString OutputOf(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

TEST(WindowIdentity, TheMainWindowHasItsIconAndTheDesktopEntrysClass) {
    const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
    const QString xprop = QStandardPaths::findExecutable("xprop");
    if (xwininfo.isEmpty() || xprop.isEmpty()) GTEST_SKIP() << "no xwininfo or xprop";
    if (!std::filesystem::exists(BuiltBinary("moneta"))) GTEST_SKIP() << "moneta is not built";
    TempSession session;
    PrivateXServer x;
    if (x.display().isEmpty()) GTEST_SKIP() << "no Xvfb";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    QProcess moneta;
    moneta.setProcessEnvironment(env);
    moneta.start(QString::fromStdString(BuiltBinary("moneta")), QStringList());
    ASSERT_TRUE(moneta.waitForStarted(10000));

    // The top-level window the program maps, named by its class. The window
    // is looked for again until its properties are read whole: the program
    // sets them after it creates the window, and may replace a window it made.
    const QRegularExpression mainWindow(R"((0x[0-9a-f]+) "Moneta": \("moneta" "Moneta"\))");
    QString window, properties;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && moneta.state() == QProcess::Running) {
        const QRegularExpressionMatch match =
            mainWindow.match(OutputOf(xwininfo, {"-root", "-tree"}, env));
        if (match.hasMatch()) {
            window = match.captured(1);
            properties = OutputOf(xprop, {"-id", window, "WM_CLASS", "_NET_WM_ICON"}, env);
            if (properties.contains("WM_CLASS(STRING) =") && properties.contains("Icon (")) break;
        }
        QThread::msleep(100);
    }
    moneta.terminate();
    if (!moneta.waitForFinished(10000)) moneta.kill();
    moneta.waitForFinished(1000);

    ASSERT_FALSE(window.isEmpty()) << "no main window appeared";
    EXPECT_TRUE(properties.contains("WM_CLASS(STRING) = \"moneta\", \"Moneta\""))
        << properties.toStdString();
    EXPECT_TRUE(properties.contains("_NET_WM_ICON(CARDINAL) =")) << properties.toStdString();
    EXPECT_TRUE(properties.contains("Icon (64 x 64)")) << properties.toStdString();
}

}  // namespace
