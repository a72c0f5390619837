// SPDX-License-Identifier: GPL-3.0-or-later
// The reference-rate file of 8 March 2017 that the tests of the internet update
// read, from the test's data folder (MONETA_TEST_DATA_DIR).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace moneta_test {

/// The whole text of the sample file; a failure of the test when it cannot be read.
inline std::string SampleRatesText() {
    std::ifstream in(MONETA_TEST_DATA_DIR "/eurofxref-daily-2017-03-08.xml", std::ios::binary);
    EXPECT_TRUE(in.is_open()) << "the sample rates file cannot be read";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace moneta_test
