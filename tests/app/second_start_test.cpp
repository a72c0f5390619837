// SPDX-License-Identifier: GPL-3.0-or-later
// Starting moneta while it already runs: the running copy comes to the front,
// the new one ends. Real processes on the offscreen platform.
#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

#include "app/main_window/frm_moneta.h"
#include "app/services/single_instance.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/temp_session.h"

namespace moneta_test {
namespace {

QProcess* StartMoneta(QObject* owner, const QStringList& arguments = {}) {
    auto* program = new QProcess(owner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program->setProcessEnvironment(env);
    program->start(QString::fromStdString(BuiltBinary("moneta")), arguments);
    return program;
}

TEST(SecondStartTest, SecondCopyEndsAndTheFirstRunsOn) {
    QObject owner;
    const QString socket = moneta::SingleInstance::DefaultServerName();
    QProcess* first = StartMoneta(&owner);
    ASSERT_TRUE(first->waitForStarted(2000));
    // The first copy runs once it answers on its socket (a bare connection asks for nothing).
    const auto answers = [&] {
        QLocalSocket probe;
        probe.connectToServer(socket);
        return probe.waitForConnected(100);
    };
    ASSERT_TRUE(QTest::qWaitFor(answers, 5000)) << first->readAllStandardError().toStdString();

    QProcess* second = StartMoneta(&owner);
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->terminate();
    if (!first->waitForFinished(2000)) first->kill();
    first->waitForFinished(2000);
    QLocalServer::removeServer(socket);  // a killed copy leaves its socket behind
}

TEST_F(MainWindowTest, RunningWindowComesToTheFrontWhenAnotherCopyAsks) {
    const QString name = QString::fromStdString(winDir()) + "/front.instance";
    moneta::SingleInstance running(name);
    ASSERT_TRUE(running.Claim());
    auto& w = start();
    QObject::connect(&running, &moneta::SingleInstance::activationRequested, &w,
                     &moneta::frmMoneta::BringToFront);
    w.showMinimized();
    ASSERT_TRUE(w.isMinimized());

    moneta::SingleInstance later(name);
    EXPECT_FALSE(later.Claim());
    QSignalSpy asked(&running, &moneta::SingleInstance::activationRequested);
    ASSERT_TRUE(asked.count() > 0 || asked.wait(2000));
    EXPECT_FALSE(w.isMinimized());
}

}  // namespace
}  // namespace moneta_test
