// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/login_cause.h"

#include <cstdint>

#include "tazu.h"

namespace moneta {

namespace {

struct Cause {
    int code;
    const char* text;
};

// Brings a code to the signed 16-bit form that LastError uses: 0xFFB0 (65456) becomes -80. A code
// that is negative already comes out the same. Without this an unsigned constant would not equal
// the negative number it is compared with.
constexpr int Signed(unsigned code) {
    return static_cast<int16_t>(static_cast<uint16_t>(code));
}

const Cause kCauses[] = {
    {Signed(TAZU_ERR_TIMEOUT),
     "No answer came in time: the modem, or after CONNECT the service, stayed silent or sent "
     "other prompts than expected."},
    {Signed(TAZU_ERR_CLOSED), "The line was closed while the log-in waited."},
    {Signed(TAZU_ERR_BUFFERFULL),
     "The service sent more text than fits into the capture buffer without the prompt."},
    {Signed(TAZU_ERR_NOCONNECT), "The serial port could not be opened."},
    {Signed(TAZU_ERR_BUSY), "The modem reported BUSY."},
    {Signed(TAZU_ERR_NOCARRIER), "The modem reported NO CARRIER."},
    {Signed(TAZU_ERR_NODIALTONE), "The modem reported NO DIALTONE."},
    {Signed(TAZU_ERR_NOANSWER), "The modem reported NO ANSWER."},
    {Signed(TAZU_ERR_BADUSER), "The service refused the user ID."},
    {Signed(TAZU_ERR_BADPASSWORD), "The service refused the password."},
    {Signed(TAZU_ERR_LINELOST), "The carrier was lost during the log-in."},
    {Signed(TAZU_ERR_NONUMBER), "There is no access number to dial."},
};

}  // namespace

// Compares lastError as it is, without narrowing it, so the caller must pass the signed form: -80
// can match where 65456 cannot. A code with no row gives an empty text.
std::string LoginFailureCause(int lastError) {
    for (const Cause& cause : kCauses)
        if (cause.code == lastError) return cause.text;
    return "";
}

}  // namespace moneta
