// SPDX-License-Identifier: GPL-3.0-or-later
// A whole update through each plug-in: log in, thirteen quotes, log out, with
// modemsim pacing its output at 9600 baud. Prints the time it took against the
// line limit: the bytes that crossed the line at 960 a second, plus the fixed
// waits of the dialogue (the half second after each of the two confirmed modem
// commands, ATZ and ATH). Run with the host's 50 ms poll alone and with the
// serial driver's receive notifications as well.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "tests/support/temp_session.h"
#include "tests/testhost/modemsim_process.h"
#include "tests/testhost/testhost.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBytesPerSecond = 960;  // 9600 baud, ten bits a byte
constexpr double kFixedWaitsS = 2 * 0.5;
const char* const kSymbols[] = {"XRBP", "XRJY", "XRCD", "XRDM", "XRFF", "XRSF", "XRIL",
                                "XRNG", "XRAD", "XRHK", "XRMP", "XRSK", "XRDK"};

std::string QuotesFile(const std::string& dir) {
    std::string path = dir + "/bench-quotes.txt";
    std::ofstream out(path);
    int n = 0;
    for (const char* symbol : kSymbols) out << symbol << " " << 100 + n++ << " 3/8\n";
    return path;
}

void Run(const char* dll, const char* service, const std::string& quotes, const char* label,
         TestHost::Options options) {
    ModemSimProcess sim({"--service", service, "--user", "70000,100", "--password", "bench",
                         "--quotes", quotes, "--rate", "9600", "--guard", "50"});
    TestHost host(options);
    if (!sim.ok() || !host.ok()) {
        std::fprintf(stderr, "%s: modemsim or the host did not start\n", label);
        return;
    }
    host.UsePort(1, sim.devicePath());
    tagTAZU* t = host.tazu();
    if (DYNLINK(t, dll) != 1) {
        std::fprintf(stderr, "%s: %s did not bind\n", label, dll);
        return;
    }
    auto text = [t](TAZUPROC entry, const char* value) {
        reinterpret_cast<TAZUFNTEXT>(entry)(t, value);
    };
    text(t->lpfnModemInit, "ATZ");
    text(t->lpfnUsername, "70000,100");
    text(t->lpfnPassword, "bench");
    text(t->lpfnPhoneNumber, "5551234");
    auto start = Clock::now();
    bool ok = reinterpret_cast<TAZUFNVOID>(t->lpfnLogin)(t) == 1;
    auto quote = reinterpret_cast<TAZUFNSTOCK>(t->lpfnStockSymbol);
    for (const char* symbol : kSymbols) {
        float f[7];
        int32_t volume;
        ok = ok && quote(t, symbol, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &volume) == 1;
    }
    ok = ok && reinterpret_cast<TAZUFNVOID>(t->lpfnLogout)(t) == 1;
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    FREELINK(t);
    DYNLINKERR(t);
    if (t->bIsConnected) CONNECT(t, 0);
    if (!ok) {
        std::fprintf(stderr, "%s: the update failed (error %u)\n", label, t->lUserError);
        return;
    }
    double bytes = static_cast<double>(host.written.size() + host.handedOn.size());
    double limit = bytes / kBytesPerSecond + kFixedWaitsS;
    std::printf("%s: update: %.2f s, line limit: %.2f s, ratio: %.2f (%.0f bytes)\n", label,
                seconds, limit, seconds / limit, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    TempSession session;
    QCoreApplication app(argc, argv);
    std::string quotes = QuotesFile(session.winDir());
    TestHost::Options notified;
    notified.notifyThreshold = 1;
    Run("CIS.DLL", "cis", quotes, "cis, 50 ms poll", {});
    Run("CIS.DLL", "cis", quotes, "cis, receive notifications", notified);
    Run("DELPHI.DLL", "delphi", quotes, "delphi, 50 ms poll", {});
    Run("DELPHI.DLL", "delphi", quotes, "delphi, receive notifications", notified);
    return 0;
}
