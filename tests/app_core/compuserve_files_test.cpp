// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/compuserve_files.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "app/core/dos_path.h"
#include "app/core/message_service.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;
using moneta_test::WriteFileText;

class AutoConfigure : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        // The base must run first: it creates the directory that winDir() returns and points
        // TAZU_WINDIR at it, which the drive folder and the profile entry below depend on.
        CoreTest::SetUp();
        drive_ = winDir() + "/drive-c";
        std::filesystem::create_directories(drive_);
        WriteProfileString("Drives", "C", drive_.c_str());
        // This replaces the recorder installed by the base, so messages and answer of CoreTest
        // stay unused here. The lambda holds this; the base TearDown clears the service before the
        // fixture goes away.
        SetMessageService([this](const std::string& text, const std::string& title, unsigned) {
            shown.push_back(text + " | " + title);
            if (answers.empty()) return IDYES;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    // The CompuServe files of a profile called "Home" under dir of drive C.
    void WriteCompuServe(const std::string& dir, const std::string& portId = "COM2",
                         const std::string& rate = "9600") {
        // Creating WINCIM also creates dir itself, and existing directories are no error, so a
        // test may call this repeatedly to overwrite both files with new values.
        std::filesystem::create_directories(drive_ + "/" + dir + "/WINCIM");
        // The active session name picks the sections of CIS.INI: Active=Home leads to [User
        // (Home)] and its siblings, so the two files must agree on it.
        WriteFileText(drive_ + "/" + dir + "/WINCIM/WINCIM.INI", "[Active Session]\nActive=Home\n");
        WriteFileText(
            drive_ + "/" + dir + "/CIS.INI",
            "[Primary Network (Home)]\nPhone-1=555-0199\nRate=" + rate +
                "\n[User (Home)]\nUserID=70000,100\n[Connector (Home)]\nPortID=" + portId + "\n");
    }
    // With position 0, rfind can match only at the very beginning, which makes this a prefix test.
    // Long messages can thus be recognised by their opening words, without the title.
    bool Shown(const std::string& start) const {
        for (const std::string& text : shown)
            if (text.rfind(start, 0) == 0) return true;
        return false;
    }

    std::string drive_;
    std::vector<std::string> shown;
    std::deque<int> answers;
    AutoConfigureFields fields;
    FileAsker noDialog = [](const std::string&, const std::string&, const std::string&) {
        ADD_FAILURE() << "no file dialog expected";
        return std::optional<std::string>();
    };
};

TEST_F(AutoConfigure, DosPathsResolveThroughTheDrivesSection) {
    WriteCompuServe("cserve");
    // The request is in lower case and the file on disk is CIS.INI; the result carries the
    // spelling found on disk.
    EXPECT_EQ(ResolveDosPath("c:\\cserve\\cis.ini"), drive_ + "/cserve/CIS.INI");
    EXPECT_EQ(ResolveDosPath("C:\\CSERVE\\WINCIM\\wincim.ini"),
              drive_ + "/cserve/WINCIM/WINCIM.INI");
    EXPECT_EQ(ResolveDosPath("c:\\..\\..\\cserve\\cis.ini"), drive_ + "/cserve/CIS.INI");
    EXPECT_EQ(ResolveDosPath("d:\\cserve\\cis.ini"), std::nullopt) << "no entry: no drive";
    EXPECT_EQ(ResolveDosPath("cserve\\cis.ini"), std::nullopt);
    // A path that already starts at the host's root needs no drive entry but still has its case
    // matched to the disk.
    EXPECT_EQ(ResolveDosPath(drive_ + "/cserve/cis.ini"), drive_ + "/cserve/CIS.INI");
    EXPECT_TRUE(DosFileExists("c:\\cserve\\cis.ini"));
    // The directory exists, but only a file counts.
    EXPECT_FALSE(DosFileExists("c:\\cserve"));
    EXPECT_FALSE(DosFileExists("c:\\cserve\\other.ini"));
}

TEST_F(AutoConfigure, CserveIniNamesTheDirectoryAndEveryValueIsOffered) {
    WriteCompuServe("programs/cis");
    // The directory is not c:\cserve, so it can be found only through this entry. The value also
    // lacks a trailing backslash, which the lookup has to cope with.
    WriteFileText(winDir() + "/CSERVE.INI", "[General]\nCserve=C:\\programs\\cis\n");
    ASSERT_TRUE(RunAutoConfigure(fields, noDialog));
    EXPECT_EQ(fields.phoneNumber, "555-0199");
    EXPECT_EQ(fields.userId, "70000,100");
    EXPECT_EQ(fields.baudIndex, 1);
    EXPECT_EQ(fields.portNumber, 2);
    // Comparing the whole list fixes the order and number of messages as well as their wording.
    // The password notice follows the accepted user ID, before the baud rate.
    EXPECT_EQ(
        shown,
        (std::vector<std::string>{
            "To determine your user ID, access number, and modem settings, "
            "Auto-Configure will attempt to locate and interpret your CompuServe "
            "initialization files.\n\nProceed with this action now? | Moneta",
            "Found Telephone Number: 555-0199\n\nUse this as the access number? | Moneta",
            "Found User ID: 70000,100\n\nUse this as the login ID? | Moneta",
            "For security reasons, the password must be entered manually.\rYou can "
            "choose to save this password for future sessions\rby selecting the "
            "'Remember Password' checkbox. | Moneta Security",
            "Found Baud Rate: 9600\n\nUse this as the baud rate?\r\r(Note that you "
            "may experience problems connecting at speeds higher than 9600. It is "
            "best to try connecting at slower speeds first and try using faster "
            "speeds later.) | Moneta",
            "Found Com Port Number: 2\n\nUse this as the com port? | Moneta", "Done! | Moneta"}));
}

TEST_F(AutoConfigure, AnswersNoKeepTheFields) {
    WriteCompuServe("cserve");
    // The first reply gets past the opening question; the four refusals go to phone number, user
    // ID, baud rate and port. The password notice uses up no reply, because it appears only when
    // the user ID is accepted.
    answers = {IDYES, IDNO, IDNO, IDNO, IDNO};
    fields.phoneNumber = "1";
    fields.userId = "me";
    ASSERT_TRUE(RunAutoConfigure(fields, noDialog));
    EXPECT_EQ(fields.phoneNumber, "1");
    EXPECT_EQ(fields.userId, "me");
    EXPECT_EQ(fields.baudIndex, 1);
    // The file offers COM2, so 1 shows that the refused port was not stored.
    EXPECT_EQ(fields.portNumber, 1);
    EXPECT_FALSE(Shown("For security reasons"));
}

TEST_F(AutoConfigure, TheFirstDriveWithACserveDirectoryIsUsed) {
    const std::string driveE = winDir() + "/drive-e";
    std::filesystem::create_directories(driveE + "/cserve/wincim");
    WriteProfileString("Drives", "E", driveE.c_str());
    // Only the user ID is present. The missing rate and port are each reported, yet the run still
    // counts as successful.
    WriteFileText(driveE + "/cserve/cis.ini", "[User (X)]\nUserID=71111,1\n");
    WriteFileText(driveE + "/cserve/wincim/wincim.ini", "[Active Session]\nActive=X\n");
    // Drive C is mapped but has no cserve directory, so the search moves on to E. The result is a
    // DOS path with its trailing backslash.
    EXPECT_EQ(FindCompuServeDirectory(noDialog), "e:\\cserve\\");
    ASSERT_TRUE(RunAutoConfigure(fields, noDialog));
    EXPECT_EQ(fields.userId, "71111,1");
    EXPECT_TRUE(Shown("Could not read baud rate."));
    EXPECT_TRUE(Shown("Could not read com port number."));
}

TEST_F(AutoConfigure, PortsAndRatesThatCannotBeUsed) {
    struct Case {
        const char* portId;
        const char* rate;
        const char* message;
    };
    // A port number of 7 or 0, or none at all, is reported as unreadable, while a readable but
    // unlisted rate such as 28800 gets a message of its own.
    const Case cases[] = {
        {"COM7", "9600", "Could not read com port number."},
        {"COM0", "9600", "Could not read com port number."},
        {"COM", "9600", "Could not read com port number."},
        {"COM1", "28800", "Unsupported baud rate. Select another from the list box."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portId + std::string(" ") + c.rate);
        WriteCompuServe("cserve", c.portId, c.rate);
        shown.clear();
        // Fresh fields keep one case from passing on values left by the previous one; baudIndex
        // starts at 1 and must still be 1 afterwards.
        fields = {};
        ASSERT_TRUE(RunAutoConfigure(fields, noDialog));
        EXPECT_TRUE(Shown(c.message));
        EXPECT_EQ(fields.baudIndex, 1);
    }
    WriteCompuServe("cserve", "COM3", "38400");
    ASSERT_TRUE(RunAutoConfigure(fields, noDialog));
    EXPECT_EQ(fields.baudIndex, 4);
    EXPECT_EQ(fields.portNumber, 3);
}

TEST_F(AutoConfigure, MissingFilesAreNamedAndNothingChanges) {
    std::filesystem::create_directories(drive_ + "/cserve");
    // Each half of this test leaves out one of the two files: first wincim.ini, then cis.ini.
    // Either gap ends the run with false, and the last message names the full DOS path.
    WriteFileText(drive_ + "/cserve/cis.ini", "[User (Home)]\nUserID=1\n");
    EXPECT_FALSE(RunAutoConfigure(fields, noDialog));
    EXPECT_EQ(shown.back(), "Could not find file: c:\\cserve\\wincim\\wincim.ini | Moneta");
    EXPECT_EQ(fields.userId, "");
    // The entry takes precedence over the c:\cserve directory that still exists, so the search now
    // ends in c:\other. The mixed-case file name is found as well.
    WriteFileText(winDir() + "/Cserve.ini", "[General]\nCserve=c:\\other\n");
    std::filesystem::create_directories(drive_ + "/other/wincim");
    WriteFileText(drive_ + "/other/wincim/wincim.ini", "[Active Session]\nActive=Home\n");
    EXPECT_FALSE(RunAutoConfigure(fields, noDialog));
    EXPECT_EQ(shown.back(), "Could not find file: c:\\other\\cis.ini | Moneta");
}

TEST_F(AutoConfigure, ManualSearchUsesTheFileDialog) {
    // This folder lies outside the mapped drive, so only the dialog can lead to it. The asker
    // returns a host path, and wincim.ini is then looked up beside the chosen file.
    const std::string dir = winDir() + "/elsewhere";
    std::filesystem::create_directories(dir + "/wincim");
    WriteFileText(dir + "/cis.ini", "[User (Home)]\nUserID=72222,2\n");
    WriteFileText(dir + "/wincim/wincim.ini", "[Active Session]\nActive=Home\n");
    std::string askedTitle, askedFilter;
    FileAsker ask = [&](const std::string& title, const std::string&, const std::string& filter) {
        askedTitle = title;
        askedFilter = filter;
        return std::optional<std::string>(dir + "/cis.ini");
    };
    ASSERT_TRUE(RunAutoConfigure(fields, ask));
    EXPECT_EQ(askedTitle, "CompuServe Initiazation Files");
    EXPECT_NE(askedFilter.find("CIS.INI"), std::string::npos);
    EXPECT_EQ(fields.userId, "72222,2");
    EXPECT_TRUE(
        Shown("Unable to locate CompuServe INI file.\n\nDo you wish to manually search "
              "for it? | Configure CompuServe Settings"));
    EXPECT_TRUE(Shown("Attempting to interpret: " + dir + "/cis.ini. | CompuServe Settings"));
}

TEST_F(AutoConfigure, ManualSearchRefusedOrEmpty) {
    // FindCompuServeDirectory does not ask the opening question, so this reply goes straight to
    // the offer of a manual search.
    answers = {IDNO};
    EXPECT_EQ(FindCompuServeDirectory(noDialog), "");
    answers = {IDYES};
    // An empty optional stands for a dialog closed without a choice and gives the same empty
    // directory as a refusal.
    FileAsker none = [](const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>();
    };
    EXPECT_EQ(FindCompuServeDirectory(none), "");
}

TEST_F(AutoConfigure, AnythingButYesAtTheStartEndsIt) {
    // A complete set of files is in place, so the false result can come only from the reply.
    WriteCompuServe("cserve");
    answers = {IDNO};
    EXPECT_FALSE(RunAutoConfigure(fields, noDialog));
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
