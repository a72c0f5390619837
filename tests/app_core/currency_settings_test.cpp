// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/currency_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/core/currency_book.h"
#include "app/core/settings_file.h"
#include "platform/messagebox.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;
using moneta_test::RawValue;
using moneta_test::ReadFileText;
using moneta_test::WriteFileText;

// Checks how the currency settings file is created, loaded, repaired and rewritten, looking both
// at its raw text through RawValue and at the table in book. Slots 0 to 12 are the editable
// defaults and slot 13 is the US dollar. A typical test creates the defaults, changes a key with
// WriteSetting and loads again. Assigning FreshBook() in between empties the table, so that later
// values must come from the file or the built-in defaults.
class CurrencySettings : public moneta_test::CoreTest {};

struct DefaultRow {
    const char* name;
    const char* ticker;
    const char* rate;
    const char* flag;
};

// The index is the slot number, and the texts are exactly what creation writes: no zero before the
// point (".65"), a bare point after whole numbers ("1558.") and a blank before the flag (" 77").
constexpr DefaultRow kDefaultFile[] = {
    {"Australian Dollars", "EDA 2", "1.28", " 2"}, {"British Pounds", "XRBP2", ".65", " 77"},
    {"Canadian Dollar", "XRCD2", "1.36", " 83"},   {"French Francs", "XRFF2", "5.04", " 80"},
    {"German DEM", "XRGM2", "1.48", " 81"},        {"Greek Drachmas", "XRGD4", "240.48", " 53"},
    {"Irish Pounds", "XIRE2", ".63", " 78"},       {"Italian Lire", "XRIL4", "1558.", " 79"},
    {"Japanese Yen", "XJY 4", "107.01", " 76"},    {"Mexican Pesos", "XRNM2", "7.51", " 84"},
    {"Norwegian Kroner", "XRNK2", "6.4", " 26"},   {"Singapore Dollars", "XRSD2", "1.41", " 32"},
    {"Custom Currency", "", "1.", " 0"},
};

TEST_F(CurrencySettings, CreationWritesEveryKeyInTheDocumentedFormats) {
    CreateDefaultSettings(book);
    const std::string file = iniPath();
    EXPECT_EQ(RawValue(file, "Moneta", "Version"), kVersionText);
    EXPECT_EQ(RawValue(file, "Moneta", "Last Rate Change"), "4 April 96");
    EXPECT_EQ(RawValue(file, "Moneta", "Base Currency"), "13");
    EXPECT_EQ(RawValue(file, "Moneta", "Relative Currency"), "13");
    for (int i = 0; i < 13; ++i) {
        const std::string section = CurrencySection(i);
        EXPECT_EQ(RawValue(file, section, "Name"), kDefaultFile[i].name) << i;
        EXPECT_EQ(RawValue(file, section, "Ticker"), kDefaultFile[i].ticker) << i;
        EXPECT_EQ(RawValue(file, section, "Rate"), kDefaultFile[i].rate) << i;
        EXPECT_EQ(RawValue(file, section, "Flag"), kDefaultFile[i].flag) << i;
    }
    // Slot 13 gets a rate but no name in the file; its name is supplied by the program.
    EXPECT_EQ(RawValue(file, "Currency 13", "Rate"), "1.");
    EXPECT_EQ(RawValue(file, "Currency 13", "Name"), "<absent>");
    EXPECT_TRUE(messages.empty());
}

TEST_F(CurrencySettings, CreationWritesKeysInOrder) {
    CreateDefaultSettings(book);
    std::string text = ReadFileText(iniPath());
    auto at = [&](const std::string& s) { return text.find(s); };
    // Sections appear as they were first written; keys inside in their order.
    EXPECT_LT(at("[Moneta]"), at("[Currency 0]"));
    EXPECT_LT(at("Version="), at("Last Rate Change="));
    EXPECT_LT(at("Last Rate Change="), at("Base Currency="));
    EXPECT_LT(at("Base Currency="), at("Relative Currency="));
    for (int i = 0; i < 13; ++i) {
        // The closing bracket matters: without it, a search for Currency 1 would also match
        // Currency 10.
        size_t section = at("[" + CurrencySection(i) + "]");
        // Searching from the section header skips the same key in earlier sections. The last check
        // of the loop keeps Flag ahead of the next header, which for slot 12 is [Currency 13].
        size_t name = text.find("Name=", section);
        size_t ticker = text.find("Ticker=", section);
        size_t rate = text.find("Rate=", section);
        size_t flag = text.find("Flag=", section);
        EXPECT_LT(name, ticker) << i;
        EXPECT_LT(ticker, rate) << i;
        EXPECT_LT(rate, flag) << i;
        EXPECT_LT(flag, at("[" + CurrencySection(i + 1) + "]")) << i;
    }
}

TEST_F(CurrencySettings, CreationFillsTheTable) {
    CreateDefaultSettings(book);
    EXPECT_EQ(book[8].Name, "Japanese Yen");
    EXPECT_EQ(book[8].Rate, 107.01);
    EXPECT_EQ(book[8].Flag, 76);
    EXPECT_EQ(book[7].Rate, 1558);
    EXPECT_EQ(book[10].Rate, 6.4);
    EXPECT_EQ(book[12].Name, "Custom Currency");
    EXPECT_EQ(book[12].Ticker, "");
    EXPECT_EQ(book[13].Name, "US Dollars");
    EXPECT_EQ(book[13].Rate, 1);
}

TEST_F(CurrencySettings, StartUpCreatesTheFileOnceThenLoadsIt) {
    EXPECT_TRUE(StartUp(book));
    EXPECT_EQ(book.file, winDir() + "/moneta.ini");
    EXPECT_TRUE(FileExists(book.file));
    EXPECT_EQ(book[7].Rate, 1558);  // "1558." reads back
    EXPECT_EQ(book[0].Flag, 2);     // " 2" reads back
    EXPECT_EQ(book[5].Rate, 240.48);
    // The edit tells the two starts apart: creating the file again would bring back 5.04, while
    // loading gives 5.5.
    WriteSetting("Currency 3", "Rate", "5.5", book.file);
    book = FreshBook();
    EXPECT_FALSE(StartUp(book));
    EXPECT_EQ(book[3].Rate, 5.5);
    EXPECT_EQ(book[3].Name, "French Francs");
}

TEST_F(CurrencySettings, UnreadableRateIsReportedZeroedAndWrittenBack) {
    CreateDefaultSettings(book);
    // The text is not a number, so the slot gets rate 0 and "0.0" is written over it in the file.
    WriteSetting("Currency 3", "Rate", "abc", iniPath());
    book = FreshBook();
    LoadCurrencies(book);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Error: Type mismatch while reading currency French Francs");
    EXPECT_EQ(book[3].Rate, 0);
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "0.0");
    // Loading went on with the rest of the slot and the other slots.
    EXPECT_EQ(book[3].Ticker, "XRFF2");
    EXPECT_EQ(book[3].Flag, 80);
    EXPECT_EQ(book[4].Rate, 1.48);
    // Because the rate was repaired on disk, the second load has nothing to report; the old
    // message is cleared so that this shows.
    messages.clear();
    LoadCurrencies(book);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CurrencySettings, UnreadableDollarRateNamesUsDollars) {
    CreateDefaultSettings(book);
    // Two decimal points make the rate unreadable. The file holds no name for slot 13, so the
    // message has to use the built-in one.
    WriteSetting("Currency 13", "Rate", "1.2.3", iniPath());
    LoadCurrencies(book);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Error: Type mismatch while reading currency US Dollars");
    EXPECT_EQ(book[13].Rate, 0);
}

TEST_F(CurrencySettings, HandEditedDollarNameHasNoEffect) {
    CreateDefaultSettings(book);
    WriteSetting("Currency 13", "Name", "Euro", iniPath());
    LoadCurrencies(book);
    EXPECT_EQ(book[13].Name, "US Dollars");
}

TEST_F(CurrencySettings, MissingKeysGiveEmptySlotsAndAreNotAdded) {
    // Only one name is given, and LoadCurrencies is called directly, so nothing fills in defaults.
    // Absent numbers read as 0 and absent texts as empty, without a message.
    WriteFileText(iniPath(), "[Moneta]\nVersion=3.1\n[Currency 2]\nName=Canadian Dollar\n");
    const std::string before = ReadFileText(iniPath());
    LoadCurrencies(book);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(book[2].Name, "Canadian Dollar");
    EXPECT_EQ(book[2].Rate, 0);
    EXPECT_EQ(book[2].Flag, 0);
    EXPECT_EQ(book[0].Name, "");
    EXPECT_EQ(book[0].Ticker, "");
    EXPECT_EQ(book[13].Name, "US Dollars");
    // Comparing the full text shows that loading a file with gaps does not write to it.
    EXPECT_EQ(ReadFileText(iniPath()), before);
    // With the key absent, the default passed in comes back. That is 10, not the 13 that creation
    // writes.
    EXPECT_EQ(GetSettingNumber("Moneta", "Base Currency", kDefaultBaseCurrency, iniPath()), 10);
}

TEST_F(CurrencySettings, FlagsReadAsTheirLeadingNumberWithinThePictureSet) {
    // Blanks around the number are tolerated, so " 2" gives 2 and "77 " gives 77. Text without a
    // number gives 0, as do 86, -1 and 99999, which lie outside the picture set.
    WriteFileText(iniPath(),
                  "[Currency 0]\nFlag= 2\n[Currency 1]\nFlag=77 \n[Currency 2]\nFlag=x\n"
                  "[Currency 3]\nFlag=86\n[Currency 4]\nFlag=-1\n[Currency 5]\nFlag=99999\n");
    LoadCurrencies(book);
    EXPECT_EQ(book[0].Flag, 2);
    EXPECT_EQ(book[1].Flag, 77);
    EXPECT_EQ(book[2].Flag, 0);
    EXPECT_EQ(book[3].Flag, 0);
    EXPECT_EQ(book[4].Flag, 0);
    EXPECT_EQ(book[5].Flag, 0);
}

TEST_F(CurrencySettings, RatesFollowTheUsersDecimalCharacter) {
    // Both characters are swapped together, so that decimal and thousand separators stay
    // different.
    setSeparators(',', '.');
    CreateDefaultSettings(book);
    // The bare decimal character after a whole number follows the user's setting too, giving
    // "1558," instead of "1558.".
    EXPECT_EQ(RawValue(iniPath(), "Currency 7", "Rate"), "1558,");
    EXPECT_EQ(RawValue(iniPath(), "Currency 8", "Rate"), "107,01");
    book = FreshBook();
    LoadCurrencies(book);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(book[8].Rate, 107.01);
}

TEST_F(CurrencySettings, DefaultRatesAreRestoredInMemoryWithTheBuiltInDate) {
    CreateDefaultSettings(book);
    // The rate and the name are both changed to show that WriteDefaultRates resets only the rate:
    // 99 returns to 107.01 while "Kept" stays. The date, by contrast, is checked in the file.
    book[8].Rate = 99;
    book[8].Name = "Kept";
    WriteSetting("Moneta", "Last Rate Change", "1 May 1999", iniPath());
    WriteDefaultRates(book);
    EXPECT_EQ(book[8].Rate, 107.01);
    EXPECT_EQ(book[8].Name, "Kept");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Last Rate Change"), "4 April 96");
}

TEST_F(CurrencySettings, SingleRateRewriteUsesTheRewriteFormat) {
    CreateDefaultSettings(book);
    WriteCurrencyRate(book, 7);
    // Creation writes this rate as "1558."; rewriting a single slot adds a digit after the point.
    EXPECT_EQ(RawValue(iniPath(), "Currency 7", "Rate"), "1558.0");
}

TEST_F(CurrencySettings, RatesSurviveAChangeOfTheUsersDecimalCharacter) {
    // Each row creates the file under one decimal character and loads it under the other. In the
    // first, "107.01" is read while the point is the thousand separator and must still give
    // 107.01, not 10701.
    struct {
        char writtenWith, readWith;
        const char* yenText;
    } changes[] = {{'.', ',', "107.01"}, {',', '.', "107,01"}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.yenText);
        // The file left by the previous row has to go, so that the defaults are written with this
        // row's separators.
        std::filesystem::remove(iniPath());
        setSeparators(change.writtenWith, change.writtenWith == ',' ? '.' : ',');
        CreateDefaultSettings(book);
        // The separators change only after the file is written, so its text still uses the old
        // decimal character.
        setSeparators(change.readWith, change.readWith == ',' ? '.' : ',');
        book = FreshBook();
        LoadCurrencies(book);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(book[8].Rate, 107.01);
        EXPECT_EQ(book[7].Rate, 1558);
        EXPECT_EQ(RawValue(iniPath(), "Currency 8", "Rate"), change.yenText);  // nothing rewritten
        messages.clear();
    }
}

TEST_F(CurrencySettings, StartUpKeepsTheDefaultsWhenTheFileCannotBeMade) {
    // With a directory at that path, no file can be written there. StartUp still returns true and
    // leaves the full defaults in memory, and the directory stays as it was.
    std::filesystem::create_directory(iniPath());  // a folder where the file belongs
    EXPECT_TRUE(StartUp(book));
    EXPECT_EQ(book[8].Name, "Japanese Yen");
    EXPECT_EQ(book[8].Rate, 107.01);
    EXPECT_EQ(book[13].Name, "US Dollars");
    EXPECT_EQ(book[13].Rate, 1);
    EXPECT_TRUE(std::filesystem::is_directory(iniPath()));
}

// A first start stopped part-way (here: the disk fills after a few hundred bytes)
// leaves no file at all rather than one that later starts take as complete.
TEST_F(CurrencySettings, FirstStartCutShortLeavesNoHalfWrittenFile) {
    // The three limits, in bytes, cut the writing short at different points.
    for (rlim_t limit : {64, 300, 900}) {
        SCOPED_TRACE(limit);
        std::filesystem::remove(iniPath());
        // The limit applies to a whole process, and a lowered hard limit cannot be raised again
        // without privileges, so it is set in a child that shares only the disk with the test.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail instead of killing
            rlimit small{limit, limit};
            setrlimit(RLIMIT_FSIZE, &small);
            CreateDefaultSettings(book);
            // Leaving with _exit skips TearDown and the remaining tests in the child; otherwise it
            // would delete the directory that the parent is still using.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_FALSE(FileExists(iniPath())) << ReadFileText(iniPath());
        // The child filled only its own copy of book. Starting from an empty one, the parent now
        // makes a normal first start without a limit.
        book = FreshBook();
        EXPECT_TRUE(StartUp(book));
        EXPECT_EQ(book[13].Rate, 1);
        EXPECT_EQ(RawValue(iniPath(), "Moneta", "Relative Currency"), "13");
    }
}

// A file without its version is a first start that did not finish: the defaults
// fill in what it lacks, and what it holds stays.
TEST_F(CurrencySettings, FileWithoutVersionIsCompletedKeepingWhatItHolds) {
    // Version is missing, while the date and part of slot 0 are present with values that differ
    // from the defaults, so any overwriting would show: the default rate is 1.28, not 2.5.
    WriteFileText(iniPath(),
                  "[Options]\nFormat=0.00\n[Moneta]\nLast Rate Change=1 May 99\n"
                  "[Currency 0]\nName=Australian Dollars\nTicker=EDA 2\nRate=2.5\n");
    EXPECT_TRUE(StartUp(book));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Version"), kVersionText);
    EXPECT_EQ(RawValue(iniPath(), "Options", "Format"), "0.00");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Last Rate Change"), "1 May 99");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Base Currency"), "13");
    EXPECT_EQ(book[0].Rate, 2.5);
    EXPECT_EQ(book[0].Flag, 2);  // filled in
    EXPECT_EQ(book[13].Rate, 1);
    EXPECT_EQ(book[8].Name, "Japanese Yen");
    book = FreshBook();
    // The first start added the version, so this one only loads and returns false.
    EXPECT_FALSE(StartUp(book));  // complete now
    EXPECT_EQ(book[0].Rate, 2.5);
}

TEST_F(CurrencySettings, EmptyFileIsAFirstStart) {
    // An empty file has no version either, so it is treated like an absent one and receives the
    // full defaults.
    WriteFileText(iniPath(), "");
    EXPECT_TRUE(StartUp(book));
    EXPECT_EQ(RawValue(iniPath(), "Currency 8", "Rate"), "107.01");
    EXPECT_EQ(book[8].Rate, 107.01);
}

}  // namespace
