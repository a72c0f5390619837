// SPDX-License-Identifier: GPL-3.0-or-later
// The programs the "Ru&n" menu and the options window start, and what the user
// is told when one cannot be found.
//
// Every program is started through the program-start service with an old
// command line; paths are quoted there, so a path with blanks stays one word.
#pragma once

#include <string>

namespace moneta {

/// The entries of the "Ru&n" menu (and the calculator button).
enum class RunEntry { kCalculator, kClipboard, kControlPanel, kFlagGame, kOpenIni, kUserDefined };

/// What starting an entry means: the command line, and the message (exclamation
/// icon) shown when its program is missing. An empty command line means there
/// is nothing to start: the message is shown at once.
struct RunPlan {
    std::string szCommandLine;
    std::string szMissingText;
    std::string szMissingTitle;
};

/// The plan of entry, with the settings of file ("Options" / "Calc" and "UserProg").
RunPlan PlanRun(RunEntry entry, const std::string& file);

/// What a message about a missing calculator adds when program stands for the
/// desktop's calculator (the old calc.exe): which were looked for. "" for any other.
std::string LookedForText(const std::string& program);

/// The flag game beside the program: our own "moneta-flags" when it is there, else
/// the old "flags.exe".
std::string FlagGamePath();
/// True when the flag game is there to be started.
bool FlagGameInstalled();

/// path as one word of an old command line (in double quotes when it holds blanks).
std::string CommandWord(const std::string& path);

/// The program start's answer: 32 and above is a started program, 2 a missing one.
bool ProgramStarted(unsigned result);
bool ProgramMissing(unsigned result);
/// The platform's text for a failed start (a result below 32).
std::string ProgramStartErrorText(unsigned result);

/// The message of the options window's "&Run" when path did not start.
std::string CalculatorTestFailedText(const std::string& path);
/// The message of the options window's "R&un" when path did not start.
std::string UserProgramTestFailedText(const std::string& path);

}  // namespace moneta
