// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/internet/rate_download.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "tests/support/http_test_server.h"

namespace {

using moneta::DownloadRatesFile;
using moneta::DownloadResult;
using moneta_test::HttpRoute;
using moneta_test::HttpTestServer;

// Checks DownloadRatesFile against a small HTTP server run by each test: a route says how the
// server answers, Fetch downloads it, and the test looks at ok, body and error. Answers that must
// fail with a certain message are rows of kFailingRoutes, all run through one parameterized test.
// Progress, the size limit and addresses that lead to no answer have tests of their own.
const QByteArray kBody = "<Envelope><Cube><Cube time='2024-05-02'/></Cube></Envelope>";

class RateDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A proxy from the environment must not take loopback requests elsewhere.
        unsetenv("http_proxy");
        unsetenv("https_proxy");
        unsetenv("HTTP_PROXY");
        unsetenv("HTTPS_PROXY");
    }
    DownloadResult Fetch(const QByteArray& path, int timeoutMs = 5000) {
        return DownloadRatesFile(QUrl(QString::fromLatin1(server.url(path))), timeoutMs);
    }
    // GoogleTest builds a new fixture object for each test, so routes set by one test are gone in
    // the next.
    HttpTestServer server;
};

TEST_F(RateDownloadTest, FetchesTheBody) {
    server.route("/daily.xml", HttpRoute{200, kBody});
    DownloadResult result = Fetch("/daily.xml");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, kBody);
}

TEST_F(RateDownloadTest, FollowsARedirect) {
    // This redirect names the full address, while the RedirectLoop row gives only a path.
    server.route("/old", HttpRoute{301, "", "text/plain", server.url("/daily.xml")});
    server.route("/daily.xml", HttpRoute{200, kBody});
    DownloadResult result = Fetch("/old");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, kBody);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. messagePart need only occur somewhere in the error.
struct FailingRoute {
    const char* name;
    HttpRoute route;
    const char* messagePart;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of FailingRoute;
// without it a failing row would be printed as raw bytes.
void PrintTo(const FailingRoute& row, std::ostream* out) {
    *out << row.name;
}

class RateDownloadFails : public RateDownloadTest,
                          public ::testing::WithParamInterface<FailingRoute> {};

TEST_P(RateDownloadFails, WithAClearMessage) {
    // The path must stay /x, since the RedirectLoop row redirects there to meet itself again.
    server.route("/x", GetParam().route);
    // The messages give this limit of 1500 ms as 2 seconds; the two rows about time depend on it.
    DownloadResult result = Fetch("/x", 1500);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_NE(result.error.find(GetParam().messagePart), std::string::npos) << result.error;
}

// An answer in HTTP's "deflate" (zlib) packing, saying so.
HttpRoute Deflated(const QByteArray& body) {
    HttpRoute route{200, body};
    route.contentEncoding = "deflate";
    return route;
}

// qCompress puts four bytes of length before the zlib stream, and mid(4) drops them because HTTP's
// deflate has no such prefix. TooSlowForTheTimeOut sends 16 bytes every 100 ms, so its 4000 bytes
// would take about 25 seconds. CompressionBomb is small on the wire and huge unpacked, while
// PackedBeyondTheLimit unpacks to just one byte over the limit and gets the plainer message.
const FailingRoute kFailingRoutes[] = {
    {"NotFound", HttpRoute{404, "gone", "text/plain"}, "answered HTTP 404"},
    {"ServerError", HttpRoute{503, "busy", "text/plain"}, "answered HTTP 503"},
    {"RedirectLoop", HttpRoute{302, "", "text/plain", "/x"}, "redirects in a loop"},
    {"NeverAnswers", HttpRoute{200, "", "text/xml", "", true}, "within 2 seconds"},
    {"TooSlowForTheTimeOut", HttpRoute{200, QByteArray(4000, 'x'), "text/xml", "", false, 100, 16},
     "within 2 seconds"},
    {"CompressionBomb", Deflated(qCompress(QByteArray(64 * 1024 * 1024, '\0'), 9).mid(4)),
     "is packed (compressed) and cannot be unpacked: it is damaged, or it unpacks to far more"},
    {"DamagedPacking", Deflated("no packed data at all"), "cannot be unpacked"},
    {"PackedBeyondTheLimit",
     Deflated(qCompress(QByteArray(moneta::kMaxRatesFileBytes + 1, ' ')).mid(4)),
     "too large to be a rates file"},
};

INSTANTIATE_TEST_SUITE_P(Download, RateDownloadFails, ::testing::ValuesIn(kFailingRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RateDownloadTest, ASlowServerReportsProgressAndCompletes) {
    // 1024 bytes in pieces of 128 with 60 ms between them make eight pieces in about half a
    // second, well within the 5 seconds allowed.
    server.route("/slow", HttpRoute{200, QByteArray(1024, 'r'), "text/xml", "", false, 60, 128});
    std::vector<qint64> seen;
    DownloadResult result =
        DownloadRatesFile(QUrl(QString::fromLatin1(server.url("/slow"))), 5000,
                          [&](qint64 received, qint64) { seen.push_back(received); });
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body.size(), 1024);
    // This has to be an ASSERT, since front() and back() on an empty vector are undefined. A first
    // report below 1024 shows that progress came before the end.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_LT(seen.front(), 1024);
    EXPECT_EQ(seen.back(), 1024);
}

// One byte over the limit is refused here; AnAnswerOfExactlyTheLimitIsTaken holds the other side
// of the boundary.
TEST_F(RateDownloadTest, RefusesAnAnswerTooLargeForARatesFile) {
    server.route("/big", HttpRoute{200, QByteArray(moneta::kMaxRatesFileBytes + 1, 'b')});
    DownloadResult result = Fetch("/big");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("too large"), std::string::npos) << result.error;
}

// Counted as it comes in: an answer without a length that never ends is given
// up at the size limit, before much more than that has even been sent.
TEST_F(RateDownloadTest, AnEndlessAnswerIsGivenUpAtTheLimit) {
    HttpRoute endless;
    endless.streamBytes = 200LL * 1024 * 1024;
    server.route("/endless", endless);
    // The longer time limit leaves room for the size limit to end the download first.
    DownloadResult result = Fetch("/endless", 20000);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_NE(result.error.find("too large"), std::string::npos) << result.error;
    // The server may have sent more than was read, as bytes wait in socket buffers, so the bound
    // is loose yet far below the 200 MiB on offer.
    EXPECT_LT(server.streamedBytes(), 64LL * 1024 * 1024);
}

TEST_F(RateDownloadTest, AnAnswerOfExactlyTheLimitIsTaken) {
    server.route("/full", HttpRoute{200, QByteArray(moneta::kMaxRatesFileBytes, 'f')});
    DownloadResult result = Fetch("/full", 20000);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body.size(), moneta::kMaxRatesFileBytes);
}

TEST_F(RateDownloadTest, AnUnusableAddressSaysWhatIsWrong) {
    // Ports end at 65535, so QUrl itself rejects this address. The message must give both the
    // reason and the address as it was written.
    DownloadResult result = DownloadRatesFile(QUrl("http://127.0.0.1:99999/x"), 2000);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("is not usable: Invalid port"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("http://127.0.0.1:99999/x"), std::string::npos) << result.error;
}

TEST_F(RateDownloadTest, NobodyListeningIsARefusedConnection) {
    // Port 1 on loopback normally has no listener, so the system refuses at once and the time
    // limit plays no part.
    DownloadResult result = DownloadRatesFile(QUrl("http://127.0.0.1:1/daily.xml"), 2000);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("refused the connection"), std::string::npos) << result.error;
}

TEST_F(RateDownloadTest, AnUnknownHostIsNamed) {
    // .invalid never resolves (reserved for exactly this), so no query leaves the machine
    // with an answer.
    DownloadResult result = DownloadRatesFile(QUrl("http://rates.invalid/daily.xml"), 3000);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("rates.invalid"), std::string::npos) << result.error;
}

TEST_F(RateDownloadTest, RefusesAnAddressThatIsNoWebAddress) {
    DownloadResult result = DownloadRatesFile(QUrl("ftp://127.0.0.1/daily.xml"), 2000);
    EXPECT_FALSE(result.ok);
    // Expecting this text, not just a failure, shows that the scheme was the reason and not a
    // failed connection.
    EXPECT_NE(result.error.find("no http or https address"), std::string::npos) << result.error;
}

}  // namespace
