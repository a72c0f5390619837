// SPDX-License-Identifier: GPL-3.0-or-later
// The update from reference rates through its window: a loopback server or a
// file as the source, the checks and the save question as after any update.
#include "app/core/internet_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/message_service.h"
#include "app/core/settings_file.h"
#include "app/core/update_save.h"
#include "app/internet_update/frm_internet_update.h"
#include "app/services/file_dialog.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "tests/support/environment_guard.h"
#include "tests/support/http_test_server.h"
#include "tests/support/sample_nbp_tables.h"
#include "tests/support/sample_rates.h"

namespace moneta {
namespace {

using moneta_test::HttpRoute;
using moneta_test::HttpTestServer;

// Gives the sample rates as bytes, ready to be served, written to a file or altered with replace.
QByteArray SampleFile() {
    return QByteArray::fromStdString(moneta_test::SampleRatesText());
}

// One message box the window asked for, kept so that a test can check its words afterwards.
struct Shown {
    std::string text, title;
};

// Gives each test its own settings folder, a freshly loaded book and a loopback server. Message
// boxes are recorded in shown_ and answered with answer_, so an update runs through without a
// user, and the tests then compare what the settings file holds.
class InternetUpdateWindow : public ::testing::Test {
  protected:
    moneta::CurrencyBook book;
    void SetUp() override {
        // The counter gives each case a folder of its own, so settings saved by one test cannot
        // reach the next.
        dir_ = std::filesystem::path(WindowsDirectoryWithSlash()) /
               ("internet-" + std::to_string(++cases_));
        std::filesystem::create_directories(dir_);
        env_.Set("TAZU_WINDIR", dir_.c_str());
        // A proxy set in the caller's environment could otherwise catch the requests meant for the
        // loopback server.
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
            env_.Set(proxy, nullptr);
        // The book is emptied and loaded after the folder has been set, so that it starts from
        // this case's settings.
        book = {};
        StartUp(book);
        SetMessageService([this](const std::string& text, const std::string& title, unsigned) {
            shown_.push_back({text, title});
            // The same answer goes to each question of a test, so a test that wants No sets
            // answer_ before it runs the update.
            return answer_;
        });
        server_.route("/daily.xml", HttpRoute{200, SampleFile()});
    }
    void TearDown() override {
        // The service holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        SetMessageService({});
        SetFileDialogService({});
        book = {};
    }
    // Reads the rate back from the settings file, not from the book in memory. It is compared as
    // text, so the form counts too: .8218 has no leading zero.
    std::string StoredRate(int slot) {
        return GetSetting(book.file, CurrencySection(slot), "Rate");
    }
    // Runs the window from source until it closes or reports, as a user pressing Update would.
    void RunFrom(const QByteArray& source, frmInternetUpdate& window) {
        window.txtSource()->setText(QString::fromLatin1(source));
        window.show();
        window.cmdUpdate()->click();
        // An update that succeeds closes the window and one that fails leaves it open with a
        // message, so either ends the wait. After five seconds the test is marked as failed but
        // goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible() || !shown_.empty(); }, 5000));
    }

    // Static, because GoogleTest makes a new fixture object for each test and a plain member would
    // start at 0 each time.
    static inline int cases_ = 0;
    std::filesystem::path dir_;
    EnvironmentGuard env_;
    HttpTestServer server_;
    std::vector<Shown> shown_;
    int answer_ = IDYES;
};

TEST_F(InternetUpdateWindow, DownloadShowsTheChangesAndSavesThemWithTheFilesDate) {
    frmInternetUpdate window(book);
    RunFrom(server_.url("/daily.xml"), window);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The list of changes and the question whether to save are one box, answered here with Yes.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "Changes Were Made");
    EXPECT_NE(shown_[0].text.find("French Francs - from 5.04 to 6.2141\n"), std::string::npos)
        << shown_[0].text;
    // The file gives rates per euro: 6.55957 francs / 1.0556 dollars makes 6.2141 francs per
    // dollar.
    EXPECT_EQ(StoredRate(3), "6.2141");
    // The pound likewise: 0.86753 / 1.0556 gives .8218.
    EXPECT_EQ(StoredRate(1), ".8218");
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "8 March 2017");
    EXPECT_EQ(StoredRateSource(book.file), server_.url("/daily.xml").toStdString());
    EXPECT_EQ(window.lblRatesDate()->text(), "8 March 2017");
}

TEST_F(InternetUpdateWindow, RelativeBritishPoundsGivesRatesPerPound) {
    // Written after the book was loaded and before the window is made. Slot 1 holds the British
    // Pounds.
    WriteSetting("Moneta", "Relative Currency", "1", book.file);

    frmInternetUpdate window(book);
    RunFrom(server_.url("/daily.xml"), window);
    EXPECT_EQ(StoredRate(13), "1.2168");  // 1.0556 / 0.86753
    EXPECT_EQ(StoredRate(3), "7.5612");   // French Francs: 6.55957 / 0.86753
    // The relative currency is worth one of itself, stored with its bare decimal point.
    EXPECT_EQ(StoredRate(1), "1.");
}

TEST_F(InternetUpdateWindow, AServerErrorChangesNothingAndSaysWhy) {
    server_.route("/gone.xml", HttpRoute{404, "no", "text/plain"});
    frmInternetUpdate window(book);
    RunFrom(server_.url("/gone.xml"), window);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("answered HTTP 404"), std::string::npos) << shown_[0].text;
    EXPECT_NE(shown_[0].text.find("No rate was changed."), std::string::npos);
    // The rate from before the update, the same 5.04 that the changes message names when a
    // download succeeds.
    EXPECT_EQ(StoredRate(3), "5.04");
    // The window stays open after a failure, so another source can be tried.
    EXPECT_TRUE(window.isVisible());
}

TEST_F(InternetUpdateWindow, AWebPageInsteadOfTheFileChangesNothing) {
    // The status is 200 as for a good download, so the page has to be told from rates by its
    // content.
    server_.route("/portal",
                  HttpRoute{200, "<!DOCTYPE html><html><body>Log in</body></html>", "text/html"});
    frmInternetUpdate window(book);
    RunFrom(server_.url("/portal"), window);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("web page"), std::string::npos) << shown_[0].text;
    EXPECT_EQ(StoredRate(1), ".65");
}

TEST_F(InternetUpdateWindow, OlderFileIsUsedOnlyWhenTheUserAgrees) {
    // Later than the sample file's 8 March 2017, which makes that file the older one.
    WriteSetting("Moneta", "Last Rate Change", "1 January 2020", book.file);
    // No to the question about the older file. With Yes, the default here, the update would go on.
    answer_ = IDNO;
    frmInternetUpdate window(book);
    RunFrom(server_.url("/daily.xml"), window);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("older than the rates you have now"), std::string::npos);
    EXPECT_EQ(StoredRate(1), ".65");
    // The stored date has to stay along with the rates, since it tells which day they are from.
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "1 January 2020");
}

TEST_F(InternetUpdateWindow, AFileChosenInTheWindowIsReadInPlaceOfTheDownload) {
    const std::string path = (dir_ / "rates.xml").string();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SampleFile());
    // Closing writes out what is still buffered, so the window reads the whole file.
    file.close();
    SetFileDialogService(
        [&](bool save, const std::string&, const std::string&, const std::string&) {
            // The dialog must be asked for a file to open, not for one to save.
            EXPECT_FALSE(save);
            return std::optional<std::string>(path);
        });
    frmInternetUpdate window(book);
    window.show();
    window.cmdChooseFile()->click();
    EXPECT_EQ(window.txtSource()->text().toStdString(), path);
    window.cmdUpdate()->click();
    // Checked without waiting: reading a local file is over by the time click returns.
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(StoredRate(3), "6.2141");
    EXPECT_EQ(StoredRateSource(book.file), path);
    // Shows that the file took the place of the download and was not merely read beside it.
    EXPECT_EQ(server_.requests(), 0);
}

TEST_F(InternetUpdateWindow, ASlowDownloadShowsProgressAndCanBeCancelled) {
    // This route hands the file out slowly enough to catch the window in the middle of a download.
    server_.route("/slow", HttpRoute{200, SampleFile(), "text/xml", "", false, 200, 64});
    frmInternetUpdate window(book);
    window.txtSource()->setText(QString::fromLatin1(server_.url("/slow")));
    window.show();
    window.cmdUpdate()->click();
    // A second update cannot be started while one is running.
    EXPECT_FALSE(window.cmdUpdate()->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.prgDownload()->value() > 0; }, 3000));
    // Together with the wait above this shows a bar part of the way: above zero, but not yet full.
    EXPECT_LT(window.prgDownload()->value(), window.prgDownload()->maximum());
    // During a download this button ends the download and leaves the window open.
    window.cmdCancel()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown_.empty(); }, 3000));
    EXPECT_NE(shown_[0].text.find("cancelled"), std::string::npos) << shown_[0].text;
    // The window is ready for another try after the cancel.
    EXPECT_TRUE(window.cmdUpdate()->isEnabled());
    EXPECT_EQ(StoredRate(1), ".65");
}

// Sources the window refuses at once, without waiting and without a change.
struct RefusedSource {
    // The source is made by a function and not stored as text, because the folder it lies in does
    // not exist until the case runs.
    const char* name;
    /// Makes the source in dir and returns what is typed into the box.
    std::function<std::string(const std::filesystem::path& dir)> make;
    const char* messagePart;
};

void PrintTo(const RefusedSource& row, std::ostream* out) {
    *out << row.name;
}

// Writes text to path, replacing a file already there, and returns the path as it would be typed.
// The file is closed when the function returns, so it can be read at once.
std::string WriteSample(const std::filesystem::path& path, const QByteArray& text) {
    QFile file(QString::fromStdString(path.string()));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path.string();
}

const RefusedSource kRefusedSources[] = {
    {"Fifo",
     [](const std::filesystem::path& dir) {
         const std::string path = (dir / "pipe.xml").string();
         // Opening a pipe that has no writer would block the reader, so the window has to look at
         // the kind of file before it opens it.
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     "cannot be read: it is a FIFO (named pipe), not a file."},
    {"FtpAddress",
     [](const std::filesystem::path&) { return std::string("ftp://127.0.0.1/daily.xml"); },
     "is no http, https or file address"},
    {"PortOutOfRange",
     [](const std::filesystem::path&) { return std::string("http://127.0.0.1:99999/x"); },
     "is not usable: invalid port"},
    {"DatedInTheFuture",
     [](const std::filesystem::path& dir) {
         // The replacement does nothing when the text is not found, so the date given here must be
         // the one in the sample.
         return WriteSample(dir / "future.xml",
                            SampleFile().replace("time='2017-03-08'", "time='2099-12-31'"));
     },
     "dated 31 December 2099, more than a day after today"},
};

// Joins the fixture with the rows above. The base is already a test fixture, so the parameter
// comes from WithParamInterface and not from TestWithParam.
class InternetUpdateRefuses : public InternetUpdateWindow,
                              public ::testing::WithParamInterface<RefusedSource> {};

TEST_P(InternetUpdateRefuses, SaysWhyAndChangesNothing) {
    // Called once SetUp has made the folder, since some of the rows put their source there.
    const std::string source = GetParam().make(dir_);
    frmInternetUpdate window(book);
    RunFrom(QByteArray::fromStdString(source), window);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find(GetParam().messagePart), std::string::npos) << shown_[0].text;
    EXPECT_NE(shown_[0].text.find("No rate was changed."), std::string::npos);
    EXPECT_EQ(StoredRate(3), "5.04");
    EXPECT_TRUE(window.isVisible());
    // The server has a good file ready, yet the window must not fall back on it when the named
    // source is refused.
    EXPECT_EQ(server_.requests(), 0);
}

// The row names become parts of the test names, so they must differ and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sources, InternetUpdateRefuses, ::testing::ValuesIn(kRefusedSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InternetUpdateWindow, AFileAddressReadsTheFileItNames) {
    // The space in the name becomes %20 in the address, so the test also covers the decoding.
    const std::string path = WriteSample(dir_ / "rates file.xml", SampleFile());
    frmInternetUpdate window(book);
    RunFrom(QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded(), window);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(StoredRate(3), "6.2141");
    // The source is remembered as the plain path, not as the address that was typed.
    EXPECT_EQ(StoredRateSource(book.file), path);
}

// The choice of source: the National Bank of Poland's two tables and the ECB's
// file from the local server, the Australian Dollars' slot holding the Kuwaiti
// Dinars, which only the bank's table B has.
class InternetUpdateChoice : public InternetUpdateWindow {
  protected:
    void SetUp() override {
        // Comes first, as it makes the settings folder, the book and the routes that the lines
        // below build on.
        InternetUpdateWindow::SetUp();
        server_.route("/nbp/a", HttpRoute{200, moneta_test::NbpTableA(), "application/json"});
        server_.route("/nbp/b", HttpRoute{200, moneta_test::NbpTableB(), "application/json"});
        // Dated later than the bank's table B, so that an update from every source has two
        // different days to choose from.
        server_.route("/recent.xml", HttpRoute{200, SampleFile().replace("time='2017-03-08'",
                                                                         "time='2026-12-31'")});
        server_.route("/gone", HttpRoute{404, "no", "text/plain"});
        // The three addresses lead to the local server, so no test here depends on the real
        // sources.
        WriteSetting("Internet", "URL", server_.url("/recent.xml").toStdString(), book.file);
        WriteSetting("Internet", "NBP Table A URL", server_.url("/nbp/a").toStdString(), book.file);
        WriteSetting("Internet", "NBP Table B URL", server_.url("/nbp/b").toStdString(), book.file);
        WriteSetting("Currency 0", "Name", "Kuwaiti Dinars", book.file);
        WriteSetting("Currency 0", "Flag", "22", book.file);
        // Loaded again, because the book was read in the base SetUp before the new name and flag
        // of slot 0 were written.
        book = {};
        StartUp(book);
    }
    // Chooses keyword as the user does and presses Update with the box empty.
    void RunChoice(const char* keyword, frmInternetUpdate& window) {
        // Looks the row up by its keyword, so the tests do not depend on the order of the list. An
        // unknown keyword gives -1, and the ASSERT then leaves this helper but not the test that
        // called it.
        const int index = window.cboPublisher()->findData(QString::fromLatin1(keyword));
        ASSERT_GE(index, 0) << keyword;
        window.cboPublisher()->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so it is emitted by hand.
        emit window.cboPublisher()->activated(index);
        // An empty box lets the chosen source count, where a text in it would take its place.
        RunFrom("", window);
    }
    // The keyword of the row the window stands on, the same text that is kept in the settings.
    std::string Keyword(const frmInternetUpdate& window) {
        return window.cboPublisher()->currentData().toString().toStdString();
    }
};

TEST_F(InternetUpdateChoice, OffersEveryRowOfTheSourceTableAndEverySource) {
    frmInternetUpdate window(book);
    // One row more than the table has sources: the last stands for all of them together.
    ASSERT_EQ(window.cboPublisher()->count(), static_cast<int>(RateSources().size()) + 1);
    for (size_t i = 0; i < RateSources().size(); ++i) {
        const int row = static_cast<int>(i);
        // The rows keep the order of the source table, each with the name shown and the keyword as
        // its data.
        EXPECT_EQ(window.cboPublisher()->itemText(row).toStdString(), RateSources()[i].name);
        EXPECT_EQ(window.cboPublisher()->itemData(row).toString().toStdString(),
                  RateSources()[i].keyword);
    }
    EXPECT_EQ(window.cboPublisher()->itemData(window.cboPublisher()->count() - 1).toString(),
              kEverySourceKeyword);
}

TEST_F(InternetUpdateChoice, ChoosingTheNbpFetchesBothTablesAndSaves) {
    frmInternetUpdate window(book);
    RunChoice("nbp", window);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "Changes Were Made");
    EXPECT_EQ(StoredRate(0), ".32");     // 4 / 12.5 dinars per dollar, from table B
    EXPECT_EQ(StoredRate(1), ".8");      // 4 / 5 pounds per dollar, from table A
    // The dollar is at 4 złoty, so a euro is 4.4 / 4 = 1.1 dollars, and 6.55957 / 1.1 gives
    // 5.9632.
    EXPECT_EQ(StoredRate(3), "5.9632");  // French Francs through the euro's 4.4 złoty
    EXPECT_EQ(StoredRate(2), "1.36");    // the Canadian Dollars, in neither table, kept
    // One request for each table, although several slots take their rate from the same one.
    EXPECT_EQ(server_.requests(), 2);
    // The oldest day used: table B's.
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "23 December 2026");
    // Two addresses were read, and the first table's stands for the source.
    EXPECT_EQ(StoredRateSource(book.file), server_.url("/nbp/a").toStdString());
    EXPECT_EQ(window.lblRatesDate()->text(), "23 December 2026");
}

TEST_F(InternetUpdateChoice, EverySourceTakesTheSlotOnlyTheNbpHas) {
    frmInternetUpdate window(book);
    RunChoice(kEverySourceKeyword, window);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The bank's table would have given .8, so this value shows which source won.
    EXPECT_EQ(StoredRate(1), ".8218");   // the ECB's pound, the ECB first
    EXPECT_EQ(StoredRate(2), "1.3445");  // the ECB's Canadian Dollar
    EXPECT_EQ(StoredRate(0), ".32");     // the dinar only the bank has
    // The ECB's one file and the bank's two tables.
    EXPECT_EQ(server_.requests(), 3);
    // The ECB's file is dated 31 December and table B 23 December, and the older day is the one
    // stored.
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "23 December 2026");
    // The keywords of the sources that gave a rate, in the order they were used, joined by a plus
    // sign.
    EXPECT_EQ(StoredRateSource(book.file), "ecb+nbp");
}

TEST_F(InternetUpdateChoice, AFileStillTakesThePlaceOfTheChosenSource) {
    const std::string path = WriteSample(dir_ / "table-a.json", moneta_test::NbpTableA());
    frmInternetUpdate window(book);
    // Set without activated, so this is just the state of the list. The file named next has to win
    // over it.
    window.cboPublisher()->setCurrentIndex(window.cboPublisher()->findData("ecb"));
    RunFrom(QByteArray::fromStdString(path), window);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(StoredRate(1), ".8");  // the bank's pound, told apart by the file's content
    // The dinars are in table B and the file holds table A, so this slot keeps its old rate.
    EXPECT_EQ(StoredRate(0), "1.28");
    EXPECT_EQ(StoredRateSource(book.file), path);
    EXPECT_EQ(server_.requests(), 0);
}

TEST_F(InternetUpdateChoice, ChoosingASourceLetsGoOfTheNamedFile) {
    frmInternetUpdate window(book);
    // A file name left over from before, which would otherwise go before the source chosen next.
    window.txtSource()->setText("rates.xml");
    const int nbp = window.cboPublisher()->findData("nbp");
    window.cboPublisher()->setCurrentIndex(nbp);
    emit window.cboPublisher()->activated(nbp);
    EXPECT_TRUE(window.txtSource()->text().isEmpty());
    // The empty box shows as a hint the addresses it would fetch, table B's among them.
    EXPECT_NE(window.txtSource()->placeholderText().indexOf(server_.url("/nbp/b")), -1);
}

// The choice remembered from an update to the next window.
struct RememberedRow {
    // One stored choice and the row the next window should start on. A keyword that is not in the
    // list leads back to the ECB, as having none does.
    const char* name;
    const char* stored;    ///< the settings' value before the window opens; nullptr: none
    const char* expected;  ///< the keyword the window starts on
};

void PrintTo(const RememberedRow& row, std::ostream* out) {
    *out << row.name;
}

const RememberedRow kRememberedRows[] = {
    {"NothingStoredStartsOnTheEcb", nullptr, "ecb"},
    {"TheNbp", "nbp", "nbp"},
    {"EverySource", "auto", "auto"},
    {"ASourceNoLongerInTheTableStartsOnTheEcb", "gone", "ecb"},
};

class InternetUpdateRemembers : public InternetUpdateChoice,
                                public ::testing::WithParamInterface<RememberedRow> {};

TEST_P(InternetUpdateRemembers, TheWindowStartsOnTheStoredChoice) {
    // A null row writes nothing, which tests settings that have no choice yet. That differs from
    // storing an empty text.
    if (GetParam().stored)
        WriteSetting(kChosenSourceSection, kChosenSourceKey, GetParam().stored, book.file);
    // Made after the setting is written, since the window takes up the choice as it is
    // constructed.
    frmInternetUpdate window(book);
    EXPECT_EQ(Keyword(window), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Choices, InternetUpdateRemembers, ::testing::ValuesIn(kRememberedRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InternetUpdateChoice, TheChoiceUsedIsTheNextWindowsDefault) {
    {
        // This window is destroyed before the next is made, so the choice cannot be handed over
        // from one window to the other.
        frmInternetUpdate window(book);
        RunChoice("nbp", window);
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    frmInternetUpdate next(book);
    EXPECT_EQ(Keyword(next), "nbp");
    // The hint has to follow the remembered choice too, not just the row shown in the list.
    EXPECT_NE(next.txtSource()->placeholderText().indexOf(server_.url("/nbp/a")), -1);
}

// A source that fails is named, by itself or among every source.
struct FailingRow {
    // One way for sources to fail. A source chosen by itself ends the update when it fails, while
    // among every source it is passed over and the rest may still be saved.
    const char* name;
    const char* choice;
    std::vector<const char*> gone;   ///< settings keys of [Internet] pointed at a missing file
    std::vector<const char*> named;  ///< what the first message says
    bool saved;                      ///< whether the other sources' rates were saved
};

void PrintTo(const FailingRow& row, std::ostream* out) {
    *out << row.name;
}

// The bank counts as failed as soon as one of its tables is missing: the first row loses table B
// and the last one table A, and neither saves a rate.
const FailingRow kFailingRows[] = {
    {"NbpTableBMissing",
     "nbp",
     {"NBP Table B URL"},
     {"National Bank of Poland: The rates server 127.0.0.1 answered HTTP 404"},
     false},
    {"EverySourceWithTheEcbMissing",
     "auto",
     {"URL"},
     {"European Central Bank passed over: The rates server 127.0.0.1 answered HTTP 404"},
     true},
    {"EverySourceWithEveryOneMissing",
     "auto",
     {"URL", "NBP Table A URL"},
     {"European Central Bank passed over: The rates server 127.0.0.1 answered HTTP 404",
      "National Bank of Poland passed over: The rates server 127.0.0.1 answered HTTP 404",
      "No rate was changed."},
     false},
};

class InternetUpdateSourceFails : public InternetUpdateChoice,
                                  public ::testing::WithParamInterface<FailingRow> {};

TEST_P(InternetUpdateSourceFails, NamesTheSource) {
    // Replaces the good addresses from SetUp by one that answers 404.
    for (const char* key : GetParam().gone)
        WriteSetting("Internet", key, server_.url("/gone").toStdString(), book.file);
    frmInternetUpdate window(book);
    RunChoice(GetParam().choice, window);
    // More than one message may come, as a source passed over can be followed by the save
    // question, so just the first is looked at.
    ASSERT_FALSE(shown_.empty());
    for (const char* part : GetParam().named)
        EXPECT_NE(shown_[0].text.find(part), std::string::npos) << shown_[0].text;
    EXPECT_EQ(window.result() == QDialog::Accepted, GetParam().saved);
    // Slot 0 holds the dinars, which the bank alone has, so .32 shows that its tables were used
    // and 1.28 that the old rate was kept.
    EXPECT_EQ(StoredRate(0), GetParam().saved ? ".32" : "1.28");
    if (GetParam().saved) {
        // The ECB gave nothing here, so its keyword is missing from the stored source, where a
        // full update has ecb+nbp.
        EXPECT_EQ(StoredRateSource(book.file), "nbp");
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, InternetUpdateSourceFails, ::testing::ValuesIn(kFailingRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InternetUpdateChoice, CancelEndsTheUpdateFromEverySource) {
    server_.route("/slow.xml", HttpRoute{200, SampleFile(), "text/xml", "", false, 200, 64});
    // The ECB's file is asked for first, so slowing it down leaves time to cancel before the
    // bank's turn.
    WriteSetting("Internet", "URL", server_.url("/slow.xml").toStdString(), book.file);
    frmInternetUpdate window(book);
    window.cboPublisher()->setCurrentIndex(window.cboPublisher()->findData(kEverySourceKeyword));
    window.show();
    window.cmdUpdate()->click();
    // Waits until bytes have come in, so the cancel falls in the middle of the first download and
    // not before it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.prgDownload()->value() > 0; }, 3000));
    window.cmdCancel()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown_.empty(); }, 3000));
    EXPECT_NE(shown_[0].text.find("cancelled"), std::string::npos) << shown_[0].text;
    EXPECT_EQ(server_.requests(), 1);  // the bank's tables were never asked for
    // No rate may be saved from a cancelled update, so the pound keeps the value it had at the
    // start.
    EXPECT_EQ(StoredRate(1), ".65");
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace moneta
