// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include "tests/support/temp_session.h"

namespace moneta_test {

// Starts a built program and runs a local event loop until the program ends, reports an error or
// uses up its time, then gathers its exit code and output. The caller's sockets and timers in this
// thread are served by the same loop.
ProgramRun RunServingEvents(const std::string& name, const std::vector<std::string>& args,
                            int timeoutMs) {
    QProcess process;
    QStringList arguments;
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With a proxy set, the program could send its requests there instead of to a loopback server.
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        env.remove(proxy);
    process.setProcessEnvironment(env);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(QString::fromStdString(BuiltBinary(name)), arguments);
    loop.exec();
    ProgramRun run;
    // A program still running here has outlasted the timeout; waiting after the kill lets it end
    // before process is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << name << " did not end";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

}  // namespace moneta_test
