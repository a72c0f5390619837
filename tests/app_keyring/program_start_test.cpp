// SPDX-License-Identifier: GPL-3.0-or-later
// The keyring is loaded only by the modes that need the remembered password: a
// conversion on the command line starts without QtKeychain, the keyring
// library or the Secret Service client, even with a password remembered.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "tests/app_keyring/stored_password.h"
#include "tests/support/temp_session.h"

namespace {

using ProgramStart = StoredPassword;

TEST_F(ProgramStart, AConversionLoadsNoKeyringLibrary) {
    RememberScrambled("demo-pw");
    QProcess moneta;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "files");  // the dynamic loader names every library it loads
    moneta.setProcessEnvironment(env);
    moneta.start(QString::fromStdString(BuiltBinary("moneta")), {"--convert", "100"});
    ASSERT_TRUE(moneta.waitForFinished(20000));
    EXPECT_EQ(moneta.exitCode(), 0) << moneta.readAllStandardError().toStdString();
    const std::string loads = moneta.readAllStandardError().toStdString();
    ASSERT_NE(loads.find("libQt6Core"), std::string::npos) << "the loader named nothing";
    for (const char* library : {"libmoneta_keyring", "qt6keychain", "libsecret"})
        EXPECT_EQ(loads.find(library), std::string::npos) << library << " was loaded";
}

}  // namespace
