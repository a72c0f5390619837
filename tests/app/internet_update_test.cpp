// The update from reference rates through its window: a loopback server or a
// file as the source, the checks and the save question as after any update.
#include "app/core/internet_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
#include "tests/support/sample_rates.h"

namespace moneta {
namespace {

using moneta_test::HttpRoute;
using moneta_test::HttpTestServer;

QByteArray SampleFile() {
    return QByteArray::fromStdString(moneta_test::SampleRatesText());
}

struct Shown {
    std::string text, title;
};

class InternetUpdateWindow : public ::testing::Test {
  protected:
    moneta::CurrencyBook book;
    void SetUp() override {
        dir_ = std::filesystem::path(WindowsDirectoryWithSlash()) /
               ("internet-" + std::to_string(++cases_));
        std::filesystem::create_directories(dir_);
        env_.Set("TAZU_WINDIR", dir_.c_str());
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
            env_.Set(proxy, nullptr);
        book = {};
        StartUp(book);
        SetMessageService([this](const std::string& text, const std::string& title, unsigned) {
            shown_.push_back({text, title});
            return answer_;
        });
        server_.route("/daily.xml", HttpRoute{200, SampleFile()});
    }
    void TearDown() override {
        SetMessageService({});
        SetFileDialogService({});
        book = {};
    }
    std::string StoredRate(int slot) {
        return GetSetting(book.file, CurrencySection(slot), "Rate");
    }
    // Runs the window from source until it closes or reports, as a user pressing Update would.
    void RunFrom(const QByteArray& source, frmInternetUpdate& window) {
        window.txtSource()->setText(QString::fromLatin1(source));
        window.show();
        window.cmdUpdate()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible() || !shown_.empty(); }, 5000));
    }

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
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "Changes Were Made");
    EXPECT_NE(shown_[0].text.find("French Francs - from 5.04 to 6.2141\n"), std::string::npos)
        << shown_[0].text;
    EXPECT_EQ(StoredRate(3), "6.2141");
    EXPECT_EQ(StoredRate(1), ".8218");
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "8 March 2017");
    EXPECT_EQ(StoredRateSource(book.file), server_.url("/daily.xml").toStdString());
    EXPECT_EQ(window.lblRatesDate()->text(), "8 March 2017");
}

TEST_F(InternetUpdateWindow, RelativeBritishPoundsGivesRatesPerPound) {
    WriteSetting("Moneta", "Relative Currency", "1", book.file);

    frmInternetUpdate window(book);
    RunFrom(server_.url("/daily.xml"), window);
    EXPECT_EQ(StoredRate(13), "1.2168");  // 1.0556 / 0.86753
    EXPECT_EQ(StoredRate(3), "7.5612");   // French Francs: 6.55957 / 0.86753
    EXPECT_EQ(StoredRate(1), "1.");
}

TEST_F(InternetUpdateWindow, AServerErrorChangesNothingAndSaysWhy) {
    server_.route("/gone.xml", HttpRoute{404, "no", "text/plain"});
    frmInternetUpdate window(book);
    RunFrom(server_.url("/gone.xml"), window);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("answered HTTP 404"), std::string::npos) << shown_[0].text;
    EXPECT_NE(shown_[0].text.find("No rate was changed."), std::string::npos);
    EXPECT_EQ(StoredRate(3), "5.04");
    EXPECT_TRUE(window.isVisible());
}

TEST_F(InternetUpdateWindow, AWebPageInsteadOfTheFileChangesNothing) {
    server_.route("/portal",
                  HttpRoute{200, "<!DOCTYPE html><html><body>Log in</body></html>", "text/html"});
    frmInternetUpdate window(book);
    RunFrom(server_.url("/portal"), window);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("web page"), std::string::npos) << shown_[0].text;
    EXPECT_EQ(StoredRate(1), ".65");
}

TEST_F(InternetUpdateWindow, OlderFileIsUsedOnlyWhenTheUserAgrees) {
    WriteSetting("Moneta", "Last Rate Change", "1 January 2020", book.file);
    answer_ = IDNO;
    frmInternetUpdate window(book);
    RunFrom(server_.url("/daily.xml"), window);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("older than the rates you have now"), std::string::npos);
    EXPECT_EQ(StoredRate(1), ".65");
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "1 January 2020");
}

TEST_F(InternetUpdateWindow, AFileChosenInTheWindowIsReadInPlaceOfTheDownload) {
    const std::string path = (dir_ / "rates.xml").string();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SampleFile());
    file.close();
    SetFileDialogService(
        [&](bool save, const std::string&, const std::string&, const std::string&) {
            EXPECT_FALSE(save);
            return std::optional<std::string>(path);
        });
    frmInternetUpdate window(book);
    window.show();
    window.cmdChooseFile()->click();
    EXPECT_EQ(window.txtSource()->text().toStdString(), path);
    window.cmdUpdate()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(StoredRate(3), "6.2141");
    EXPECT_EQ(StoredRateSource(book.file), path);
    EXPECT_EQ(server_.requests(), 0);
}

TEST_F(InternetUpdateWindow, ASlowDownloadShowsProgressAndCanBeCancelled) {
    server_.route("/slow", HttpRoute{200, SampleFile(), "text/xml", "", false, 200, 64});
    frmInternetUpdate window(book);
    window.txtSource()->setText(QString::fromLatin1(server_.url("/slow")));
    window.show();
    window.cmdUpdate()->click();
    EXPECT_FALSE(window.cmdUpdate()->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.prgDownload()->value() > 0; }, 3000));
    EXPECT_LT(window.prgDownload()->value(), window.prgDownload()->maximum());
    window.cmdCancel()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown_.empty(); }, 3000));
    EXPECT_NE(shown_[0].text.find("cancelled"), std::string::npos) << shown_[0].text;
    EXPECT_TRUE(window.cmdUpdate()->isEnabled());
    EXPECT_EQ(StoredRate(1), ".65");
}

// Sources the window refuses at once, without waiting and without a change.
struct RefusedSource {
    const char* name;
    /// Makes the source in dir and returns what is typed into the box.
    std::function<std::string(const std::filesystem::path& dir)> make;
    const char* messagePart;
};

void PrintTo(const RefusedSource& row, std::ostream* out) {
    *out << row.name;
}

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
         return WriteSample(dir / "future.xml",
                            SampleFile().replace("time='2017-03-08'", "time='2099-12-31'"));
     },
     "dated 31 December 2099, more than a day after today"},
};

class InternetUpdateRefuses : public InternetUpdateWindow,
                              public ::testing::WithParamInterface<RefusedSource> {};

TEST_P(InternetUpdateRefuses, SaysWhyAndChangesNothing) {
    const std::string source = GetParam().make(dir_);
    frmInternetUpdate window(book);
    RunFrom(QByteArray::fromStdString(source), window);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find(GetParam().messagePart), std::string::npos) << shown_[0].text;
    EXPECT_NE(shown_[0].text.find("No rate was changed."), std::string::npos);
    EXPECT_EQ(StoredRate(3), "5.04");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(server_.requests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, InternetUpdateRefuses, ::testing::ValuesIn(kRefusedSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InternetUpdateWindow, AFileAddressReadsTheFileItNames) {
    const std::string path = WriteSample(dir_ / "rates file.xml", SampleFile());
    frmInternetUpdate window(book);
    RunFrom(QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded(), window);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(StoredRate(3), "6.2141");
    EXPECT_EQ(StoredRateSource(book.file), path);
}

}  // namespace
}  // namespace moneta
