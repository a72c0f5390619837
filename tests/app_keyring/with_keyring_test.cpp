// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered password in a real desktop keyring: a gnome-keyring-daemon
// started by the test in the private D-Bus session the test runs in, with a
// login keyring of its own (unlocked with a password made up for the run).
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/keyring/keyring_entry.h"
#include "app/program_library.h"
#include "tests/app_keyring/stored_password.h"

namespace {

class KeyringDaemon {
  public:
    explicit KeyringDaemon(const std::string& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString root = QString::fromStdString(home);
        env.insert("HOME", root);
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_RUNTIME_DIR", root);
        env.insert("XDG_CONFIG_HOME", root + "/config");
        process_.setProcessEnvironment(env);
        process_.setProgram("gnome-keyring-daemon");
        process_.setArguments({"--foreground", "--components=secrets", "--unlock"});
        process_.start();
        if (!process_.waitForStarted(5000)) return;
        std::random_device random;
        process_.write(QByteArray::number(random()) + QByteArray::number(random()));
        process_.waitForBytesWritten(5000);  // no event loop runs to write it later
        process_.closeWriteChannel();
        started_ = true;
    }
    ~KeyringDaemon() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(1000);
    }
    bool started() const { return started_; }

  private:
    QProcess process_;
    bool started_ = false;
};

std::string KeyringRead(KeyringAnswer& answer) {
    std::string why, secret;
    auto entry = reinterpret_cast<MonetaKeyringEntry>(
        moneta::LoadProgramLibraryEntry(kMonetaKeyringLibrary, kMonetaKeyringEntry, why));
    answer = entry ? KeyringAnswer(entry(int(KeyringOperation::Read), &secret, &why))
                   : KeyringAnswer::NoKeyring;
    return secret;
}

// One daemon serves every test of the run: the keyring library keeps its link
// to the Secret Service it first found.
class InKeyring : public StoredPassword {
  protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
        home_ = new QTemporaryDir;
        daemon_ = new KeyringDaemon(home_->path().toStdString());
    }
    static void TearDownTestSuite() {
        delete daemon_;
        delete home_;
        daemon_ = nullptr;
        home_ = nullptr;
    }
    void SetUp() override {
        StoredPassword::SetUp();
        if (HasFatalFailure()) return;
        if (!daemon_) GTEST_SKIP() << "not in a D-Bus session (run through dbus-run-session)";
        ASSERT_TRUE(daemon_->started()) << "gnome-keyring-daemon did not start";
        // The daemon is ready once it serves the Secret Service on the bus and
        // has made the login keyring; nothing may ask it before, since the
        // keyring library keeps an answer of no keyring.
        const std::string login = home_->path().toStdString() + "/data/keyrings/login.keyring";
        auto ready = [&] {
            QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
            return bus && bus->isServiceRegistered("org.freedesktop.secrets").value() &&
                   std::filesystem::exists(login);
        };
        for (int i = 0; i < 100 && !ready(); ++i) QThread::msleep(100);
        ASSERT_TRUE(ready()) << "the keyring daemon never served the Secret Service";
    }
    static inline QTemporaryDir* home_ = nullptr;
    static inline KeyringDaemon* daemon_ = nullptr;
};

TEST_F(InKeyring, AScrambledPasswordMovesIntoTheKeyringAndLeavesTheFile) {
    RememberScrambled("demo-pw");
    std::string notice;
    EXPECT_EQ(Read(notice).password, "demo-pw");
    EXPECT_EQ(notice, "");
    KeyringAnswer answer;
    EXPECT_EQ(KeyringRead(answer), "demo-pw");
    EXPECT_EQ(answer, KeyringAnswer::Done);
    EXPECT_EQ(FileText().find(scrambled_), std::string::npos) << FileText();
    EXPECT_EQ(Setting("Password"), "") << "blank";
    EXPECT_EQ(Setting("Remember Password"), "1");
    std::string again;
    EXPECT_EQ(Read(again).password, "demo-pw") << "read back from the keyring";
}

TEST_F(InKeyring, ASavedPasswordGoesToTheKeyringAndForgettingItErasesIt) {
    moneta::ComSettings s;
    s.rememberPassword = true;
    s.password = std::string(60, 'k');  // longer than the file's form could hold
    std::string notice;
    EXPECT_TRUE(moneta::SaveWithRememberedPassword(s, file_, key_, notice));
    EXPECT_EQ(notice, "");
    EXPECT_EQ(FileText().find("kkkk"), std::string::npos);
    EXPECT_EQ(Setting("Password"), "") << "blank";
    std::string read;
    EXPECT_EQ(Read(read).password, s.password);
    s.rememberPassword = false;
    EXPECT_TRUE(moneta::SaveWithRememberedPassword(s, file_, key_, notice));
    KeyringAnswer answer;
    KeyringRead(answer);
    EXPECT_EQ(answer, KeyringAnswer::NotFound);
}

}  // namespace
