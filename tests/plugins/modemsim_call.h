// SPDX-License-Identifier: GPL-3.0-or-later
// What the plug-in tests that call modemsim's services share: the one account
// the services know, modemsim's arguments for a service, and a fixture with
// the test host, a tick count four times faster than real time (so time-outs
// and the hang-up's fixed waits stay short) and the modemsim process; after
// each test it unbinds the plug-in and closes the line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "tests/testhost/modemsim_process.h"
#include "tests/testhost/test_window.h"
#include "tests/testhost/testhost.h"

namespace plugin_test {

constexpr uint32_t kSpeedUp = 4;
inline constexpr char kUser[] = "70000,100";
inline constexpr char kPassword[] = "s3cret-Pw";

/// modemsim's arguments for `service` with the one account, the quotes file
/// `quotes` and a short escape guard time, then `extra`.
inline std::vector<std::string> ServiceArgs(const std::string& service, const std::string& quotes,
                                            const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--service", service,    "--user", kUser,     "--password",
                                     kPassword,   "--quotes", quotes,   "--guard", "50"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

template <typename Param>
class ModemSimCall : public ::testing::TestWithParam<Param> {
  protected:
    /// Starts modemsim with `args` and puts its device on the host's port `port`.
    void StartModemSim(const std::vector<std::string>& args, int port) {
        sim = std::make_unique<ModemSimProcess>(args);
        ASSERT_TRUE(sim->ok()) << sim->error();
        host.UsePort(port, sim->devicePath());
    }
    void TearDown() override {
        if (t()->hSvcDLL) {
            FREELINK(t());
            DYNLINKERR(t());
        }
        if (t()->bIsConnected) CONNECT(t(), 0);
    }
    tagTAZU* t() { return host.tazu(); }

    ScaledClock clock{kSpeedUp};
    TestHost host;
    std::unique_ptr<ModemSimProcess> sim;
};

}  // namespace plugin_test
