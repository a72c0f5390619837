// SPDX-License-Identifier: GPL-3.0-or-later
// modemsim: a Hayes modem on a pseudo-terminal, for tests and demos.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "app/version/version_text.h"
#include "tools/modemsim/line_pacer.h"
#include "tools/modemsim/modem_loop.h"
#include "tools/modemsim/options.h"
#include "tools/modemsim/pseudo_terminal.h"
#include "tools/modemsim/service_registry.h"

using namespace modemsim;

namespace {

// Sets up the simulator and then hands control to the loop until it stops. Signals are blocked
// first, then the pseudo-terminal and its optional link are opened, and only then are the service,
// modem and pacer built and wired into the loop. The service, modem and loop share this one steady
// clock, so their deadlines can be compared and a change of wall time does not move them.
uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The stopping signals arrive through a descriptor, so the loop handles them in turn.
int StopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGHUP);
    // signalfd delivers only blocked signals; unblocked, their default action would end the
    // process before the loop could return.
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return signalfd(-1, &stops, SFD_CLOEXEC);
}

}  // namespace

int main(int argc, char** argv) {
    if (moneta::AsksForVersion(argc, argv)) return moneta::PrintVersion("modemsim");
    SimulatorConfig config;
    std::string error;
    switch (ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), config, error)) {
        case ParseOutcome::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case ParseOutcome::Error:
            std::fprintf(stderr, "modemsim: %s (try --help)\n", error.c_str());
            return 2;
        case ParseOutcome::Run:
            break;
    }
    int signalFd = StopSignals();
    if (signalFd < 0) {
        std::perror("modemsim: signalfd");
        return 1;
    }
    auto pty = PseudoTerminal::Open(error);
    if (!pty) {
        std::fprintf(stderr, "modemsim: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<DeviceLink> link;
    if (!config.linkPath.empty()) {
        link = DeviceLink::Create(config.linkPath, pty->device(), error);
        if (!link) {
            std::fprintf(stderr, "modemsim: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("device: %s\n", pty->device().c_str());
    // A piped stdout is buffered in full, so a program waiting for the device name would otherwise
    // see nothing yet.
    std::fflush(stdout);

    // The modem keeps a reference to the service, and the loop to the terminal, modem and pacer,
    // so each must be declared before its user.
    auto service = MakeService(config.service, config.serviceSettings, NowMs);
    HayesModem modem(config.modem, *service, NowMs);
    if (config.trace) {
        modem.SetTrace([](const std::string& event) {
            std::printf("%s\n", event.c_str());
            std::fflush(stdout);
        });
    }
    LinePacer pacer(config.rate);
    ModemLoop loop(*pty, modem, pacer, NowMs, config.exitOnStdinEof);
    loop.AnswerOnlyAt(config.answerSpeed);
    return loop.Run(signalFd);
}
