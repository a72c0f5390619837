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

/// Starts job and waits for it; false when it did not finish in time.
bool RunJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setKey(QString::fromLatin1(kAccount));
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, [&finished] { finished = true; });
    bound.start(kAnswerWaitMs);
    job.start();
    if (!finished) loop.exec();
    return finished;
}

KeyringAnswer Outcome(const QKeychain::Job& job, bool finished, std::string* error) {
    if (!finished) {
        *error = "the desktop keyring did not answer";
        return KeyringAnswer::NoKeyring;
    }
    if (job.error() == QKeychain::NoError) return KeyringAnswer::Done;
    if (job.error() == QKeychain::EntryNotFound) return KeyringAnswer::NotFound;
    *error = job.errorString().toStdString();
    return KeyringAnswer::NoKeyring;
}

KeyringAnswer Run(KeyringOperation operation, std::string* secret, std::string* error) {
    const QString service = QString::fromLatin1(kService);
    switch (operation) {
        case KeyringOperation::Read: {
            QKeychain::ReadPasswordJob job(service);
            const bool finished = RunJob(job);
            KeyringAnswer answer = Outcome(job, finished, error);
            if (answer == KeyringAnswer::Done) *secret = job.textData().toStdString();
            return answer;
        }
        case KeyringOperation::Write: {
            QKeychain::WritePasswordJob job(service);
            job.setTextData(QString::fromStdString(*secret));
            const bool finished = RunJob(job);
            return Outcome(job, finished, error);
        }
        case KeyringOperation::Erase: {
            QKeychain::DeletePasswordJob job(service);
            const bool finished = RunJob(job);
            return Outcome(job, finished, error);
        }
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
