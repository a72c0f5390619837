// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/password_scramble.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

// Covers the stored form of a password and the key it is scrambled with. EncodeStoredPassword
// writes a two-digit decimal count followed by that many hexadecimal digits, and
// DecodeStoredPassword reverses it with the same key or gives nothing for text of another form.
// InstallationScrambleKey makes a key file in a directory on the first call and returns the same
// key afterwards. The password tests use this fixed key, so they need no file.
constexpr const char* kKey = "k3Y!";

TEST(StoredPassword, ReadsBackWhatItWrites) {
    const std::string cases[] = {"",
                                 "a",
                                 "secret",
                                 "aaaa aaaa",
                                 std::string(49, 'x'),
                                 "\x7f\xff\x01 blanks and punctuation !?"};
    for (const std::string& password : cases) {
        SCOPED_TRACE(password);
        const std::optional<std::string> stored = EncodeStoredPassword(password, kKey);
        ASSERT_TRUE(stored);
        // Each character takes two hexadecimal digits after the count: "secret" has 6 characters,
        // so the count is "12" and the whole text 14 long. A count below 10 is padded, as in "02"
        // for "a".
        EXPECT_EQ(stored->size(), 2 + 2 * password.size());
        EXPECT_EQ(stored->substr(0, 2),
                  (password.size() * 2 < 10 ? "0" : "") + std::to_string(password.size() * 2));
        EXPECT_EQ(stored->find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(DecodeStoredPassword(*stored, kKey), password);
    }
}

TEST(StoredPassword, HidesThePasswordAndDependsOnTheKey) {
    const std::string stored = *EncodeStoredPassword("aaaa", kKey);
    EXPECT_NE(stored, *EncodeStoredPassword("aaaa", "zzzz"));
    // Positions 2 and 4 hold the digit pairs of the first two characters, both 'a' in the
    // password.
    EXPECT_NE(stored.substr(2, 2), stored.substr(4, 2)) << "equal characters look different";
    EXPECT_NE(DecodeStoredPassword(stored, "zzzz"), "aaaa");
    // The last argument chooses the direction: true undoes what false did under the same key.
    EXPECT_EQ(ScramblePassword(ScramblePassword("pw", kKey, false), kKey, true), "pw");
}

TEST(StoredPassword, TooLongToRemember) {
    // Fifty characters would need a count of 100, which does not fit two digits; 49 give 98 and
    // still pass.
    EXPECT_FALSE(EncodeStoredPassword(std::string(50, 'x'), kKey));
}

TEST(StoredPassword, TextsThatAreNoStoredFormGiveNothing) {
    struct Case {
        const char* what;
        const char* text;
    };
    // The count must be two decimal digits, even, and covered by the text after it: "10ABCD"
    // promises ten digits and has four.
    const Case cases[] = {{"the default of an absent key", "ABCDEFGH"},
                          {"empty", ""},
                          {"one digit", "4"},
                          {"odd count", "03ABC"},
                          {"count beyond the text", "10ABCD"},
                          {"not hexadecimal", "04GG00"},
                          {"a single blank", " "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeStoredPassword(c.text, kKey));
    }
    // A count of zero is a valid empty password, which differs from having no stored password.
    EXPECT_EQ(DecodeStoredPassword("00", kKey), "");
    // Decoding stops after the counted digits, so text behind them is ignored.
    EXPECT_EQ(DecodeStoredPassword(*EncodeStoredPassword("pw", kKey) + "junk", kKey), "pw");
}

class InstallationKey : public moneta_test::CoreTest {};

TEST_F(InstallationKey, IsMadeOnceReadableOnlyByTheUserAndKept) {
    const std::string dir = winDir() + "/state";
    std::filesystem::create_directories(dir);
    const std::optional<std::string> key = InstallationScrambleKey(dir);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), kScrambleKeyLength);
    struct stat info {};
    ASSERT_EQ(stat((dir + "/" + kScrambleKeyFileName).c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(InstallationScrambleKey(dir), key);
}

TEST_F(InstallationKey, DiffersBetweenInstallations) {
    std::filesystem::create_directories(winDir() + "/a");
    std::filesystem::create_directories(winDir() + "/b");
    std::filesystem::create_directories(winDir() + "/c");
    const auto a = InstallationScrambleKey(winDir() + "/a");
    const auto b = InstallationScrambleKey(winDir() + "/b");
    const auto c = InstallationScrambleKey(winDir() + "/c");
    // The test fails only if all three keys are equal, so a chance match of two does not break it.
    EXPECT_FALSE(*a == *b && *b == *c);
}

TEST_F(InstallationKey, ADamagedKeyFileIsReplaced) {
    const std::string dir = winDir();
    // Contents that are no key lead to a new one of the right length, not to a failure.
    moneta_test::WriteFileText(dir + "/" + kScrambleKeyFileName, "no key here\n");
    const std::optional<std::string> key = InstallationScrambleKey(dir);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), kScrambleKeyLength);
}

TEST_F(InstallationKey, NoKeyWhereNoFileCanBeMade) {
    // The missing directories are not created on the way, so the caller has to handle having no
    // key.
    EXPECT_FALSE(InstallationScrambleKey(winDir() + "/missing/dir"));
}

}  // namespace
