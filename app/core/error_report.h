// SPDX-License-Identifier: GPL-3.0-or-later
// Reporting unexpected run-time errors, with the old platform's error numbers.
//
// ReportError shows the error and lets the user decide whether the program
// goes on; every window and the start-up use it.
#pragma once

#include <string>

namespace moneta {

/// Error numbers of the old platform that this application raises.
enum RuntimeError : int {
    kErrOverflow = 6,
    kErrSubscriptOutOfRange = 9,
    kErrDivisionByZero = 11,
    kErrTypeMismatch = 13,
    kErrFileNotFound = 53,
    kErrInvalidPropertyValue = 380,
};

/// The platform's message text for an error number ("Type mismatch" for 13);
/// "Application-defined or object-defined error" for numbers it does not know.
std::string ErrorText(int errorNumber);

/// The text of the report, exactly:
/// "Error #" + Str(n) + ":  " + ErrorText(n) + LF + "Function:  " + procedure + "()"
/// + LF + "Module:    " + module + LF + LF + "Continue program?".
std::string ReportErrorText(int errorNumber, const std::string& module,
                            const std::string& procedure);

/// Shows ReportErrorText with Yes/No, the stop icon and title "Error" through
/// ShowMessage. Yes returns true (the caller goes on with its next statement);
/// any other answer ends the program through EndProgram(1) and returns false
/// when the ender returns.
bool ReportError(int errorNumber, const std::string& module, const std::string& procedure);

}  // namespace moneta
