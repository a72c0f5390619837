// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/error_report.h"

#include <utility>

#include "app/core/message_service.h"
#include "app/core/number_text.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

// Turns an error number into a report and lets the user choose whether the program goes on.
// ErrorText looks the number up in this table, ReportErrorText sets it into the full text with the
// procedure and module, and ReportError shows that text and acts on the answer. The first two only
// build strings, so they open no window.
constexpr std::pair<int, const char*> kErrorTexts[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {28, "Out of stack space"},
    {48, "Error in loading DLL"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {57, "Device I/O error"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable or With block variable not set"},
    {94, "Invalid use of Null"},
    {380, "Invalid property value"},
    {482, "Printer error"},
};

}  // namespace

std::string ErrorText(int errorNumber) {
    // A number missing from the table, such as 10, runs through the whole loop and gets the
    // general text below, so the result is never empty.
    for (const auto& [number, text] : kErrorTexts) {
        if (number == errorNumber) return text;
    }
    return "Application-defined or object-defined error";
}

std::string ReportErrorText(int errorNumber, const std::string& module,
                            const std::string& procedure) {
    return "Error #" + Str(errorNumber) + ":  " + ErrorText(errorNumber) +
           "\nFunction:  " + procedure + "()\nModule:    " + module + "\n\nContinue program?";
}

bool ReportError(int errorNumber, const std::string& module, const std::string& procedure) {
    int answer = ShowMessage(ReportErrorText(errorNumber, module, procedure), "Error",
                             MB_YESNO | MB_ICONSTOP);
    if (answer == IDYES) return true;
    // Every answer but Yes gets here. Should EndProgram return, false tells the caller not to go
    // on as after a Yes.
    EndProgram(1);
    return false;
}

}  // namespace moneta
