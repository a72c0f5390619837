// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered password in the desktop's Secret Service, through QtKeychain.
// Every job is waited for in a local loop with a bound: a session bus whose
// keyring never answers counts as no keyring, never as a hang.
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "app/keyring/keyring_entry.h"

namespace {

constexpr int kAnswerWaitMs = 5000;
constexpr char kService[] = "moneta";
constexpr char kAccount[] = "online service password";

/// What a finished job left: kept apart from the job, which may outlive the wait.
struct JobResult {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    std::string errorText;
    std::string text;
};

/// Starts job and waits for it at most kAnswerWaitMs. A job that has not
/// finished by then is left to finish (and delete itself) on its own: the
/// keyring's answer may still arrive, and must find the job alive.
std::shared_ptr<JobResult> RunJob(QKeychain::Job* job) {
    auto result = std::make_shared<JobResult>();
    job->setAutoDelete(true);
    job->setKey(QString::fromLatin1(kAccount));
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, job, [result, &loop](QKeychain::Job* done) {
        result->finished = true;
        result->error = done->error();
        result->errorText = done->errorString().toStdString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            result->text = read->textData().toStdString();
        loop.quit();
    });
    QTimer::singleShot(kAnswerWaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!result->finished) loop.exec();
    // From here on the job may finish after the loop is gone; it must not quit it.
    QObject::disconnect(job, &QKeychain::Job::finished, nullptr, nullptr);
    return result;
}

KeyringAnswer Outcome(const JobResult& result, std::string* error) {
    if (!result.finished) {
        *error = "the desktop keyring did not answer";
        return KeyringAnswer::NoKeyring;
    }
    if (result.error == QKeychain::NoError) return KeyringAnswer::Done;
    if (result.error == QKeychain::EntryNotFound) return KeyringAnswer::NotFound;
    *error = result.errorText;
    return KeyringAnswer::NoKeyring;
}

KeyringAnswer Run(KeyringOperation operation, std::string* secret, std::string* error) {
    const QString service = QString::fromLatin1(kService);
    switch (operation) {
        case KeyringOperation::Read: {
            std::shared_ptr<JobResult> result = RunJob(new QKeychain::ReadPasswordJob(service));
            KeyringAnswer answer = Outcome(*result, error);
            if (answer == KeyringAnswer::Done) *secret = result->text;
            return answer;
        }
        case KeyringOperation::Write: {
            auto* job = new QKeychain::WritePasswordJob(service);
            job->setTextData(QString::fromStdString(*secret));
            return Outcome(*RunJob(job), error);
        }
        case KeyringOperation::Erase:
            return Outcome(*RunJob(new QKeychain::DeletePasswordJob(service)), error);
    }
    *error = "unknown keyring operation";
    return KeyringAnswer::NoKeyring;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int MonetaKeyring(int operation,
                                                                    std::string* secret,
                                                                    std::string* error) {
    std::unique_ptr<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "moneta";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    return static_cast<int>(Run(static_cast<KeyringOperation>(operation), secret, error));
}
