// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/external_programs.h"

#include <unistd.h>

#include <vector>

#include "app/core/options.h"
#include "app/core/settings_file.h"
#include "platform/windir.h"
#include "platform/winexec.h"

namespace moneta {
namespace {

// Works out what to start for a menu entry and what to tell the user when that fails; nothing here
// starts a program itself. PlanRun joins a quoted command line with the text and title of its
// message, taking the calculator and the user's program from the settings file. The number a start
// gives back is then sorted by ProgramStarted and ProgramMissing or put into words by
// ProgramStartErrorText.
constexpr unsigned kFirstStarted = 32;
constexpr unsigned kFileNotFound = 2;
constexpr const char* kFlagGameProgram = "moneta-flags";

// "a, b and c"
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // The separator goes in front of each name but the first, and the last one gets " and ":
        // three names give "a, b and c", two give "a and b", one stands alone.
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

std::string InWindowsDirectory(const char* program) {
    // Quoting comes after joining, so a blank in the directory's name cannot split the path into
    // two words.
    return CommandWord(WindowsDirectoryWithSlash() + program);
}

RunPlan CalculatorPlan(const std::string& file) {
    const std::string set = TrimBlanks(GetSetting(file, "Options", "Calc"));
    // The options window writes the default path back as it shows it; that is
    // still the default, the desktop's calculator.
    if (set.empty() || set == DefaultCalculatorPath())
        return {CommandWord(DefaultCalculatorPath()),
                "Cannot find calculator." + LookedForText(DefaultCalculatorPath()),
                "Error Finding CALC.EXE"};
    return {CommandWord(set), "Cannot find program: " + set, "Error Finding File"};
}

}  // namespace

RunPlan PlanRun(RunEntry entry, const std::string& file) {
    switch (entry) {
        case RunEntry::kCalculator:
            return CalculatorPlan(file);
        case RunEntry::kClipboard:
            return {InWindowsDirectory("clipbrd.exe"), "Cannot find Clipboard program.",
                    "Error loading clipbrd.exe"};
        case RunEntry::kControlPanel:
            return {InWindowsDirectory("control.exe"), "Cannot find Control Panel.",
                    "Error loading Control.exe"};
        case RunEntry::kFlagGame:
            return {CommandWord(FlagGamePath()), "Cannot find Flags program.", "Error loading"};
        case RunEntry::kOpenIni:
            // Program and file are quoted separately; quotes around the whole line would make it
            // one word and lose the argument.
            return {InWindowsDirectory("notepad.exe") + " " + CommandWord(file),
                    "Cannot find Notepad.", "Error loading Notepad.exe"};
        case RunEntry::kUserDefined: {
            const std::string program = TrimBlanks(GetSetting(file, "Options", "UserProg"));
            return {program.empty() ? std::string() : CommandWord(program),
                    "A User-Defined program has not been chosen yet. You can choose one by "
                    "clicking OPTIONS on the menu bar.",
                    "Moneta"};
        }
    }
    // Each entry returns from its own case, so only a value outside the enumeration gets here, and
    // its plan is empty.
    return {};
}

std::string LookedForText(const std::string& program) {
    const std::vector<std::string> names = CounterpartsLookedFor(program);
    // Comparing the lists looked for, not the paths, accepts any spelling that leads to the same
    // programs as calc.exe. The test for an empty list comes first because two empty lists would
    // be equal and give a sentence that names nothing.
    if (names.empty() || names != CounterpartsLookedFor("calc.exe")) return {};
    return "\n\nLooked for " + Listed(names) +
           " on PATH, and for a calculator among the desktop's applications.";
}

std::string FlagGamePath() {
    const std::string ours = ProgramDirectory() + "/" + kFlagGameProgram;
    // Our own game must be executable to be chosen. The old path is returned without a check,
    // which is why FlagGameInstalled still has to test that the file exists.
    return access(ours.c_str(), X_OK) == 0 ? ours : ProgramDirectory() + "/flags.exe";
}

bool FlagGameInstalled() {
    return access(FlagGamePath().c_str(), F_OK) == 0;
}

std::string CommandWord(const std::string& path) {
    if (path.find_first_of(" \t") == std::string::npos) return path;
    return "\"" + path + "\"";
}

bool ProgramStarted(unsigned result) {
    return result >= kFirstStarted;
}

bool ProgramMissing(unsigned result) {
    // Results below 32 other than 2 and 3, such as 11, are neither started nor missing, so a false
    // here does not mean that the program runs.
    return result == kFileNotFound || result == 3;  // 3: path not found
}

std::string ProgramStartErrorText(unsigned result) {
    switch (result) {
        case 0:
            return "Out of memory.";
        case kFileNotFound:
            return "File not found.";
        case 3:
            return "Path not found.";
        case 11:
            return "The program could not be started.";
        default:
            // A result of 32 or more would also end up here as an error, so ask ProgramStarted
            // first.
            return "The program could not be started (error " + std::to_string(result) + ").";
    }
}

std::string CalculatorTestFailedText(const std::string& path) {
    return "Error, file " + path + " not found.";
}

std::string UserProgramTestFailedText(const std::string& path) {
    return "Error, trying to run " + path;
}

}  // namespace moneta
