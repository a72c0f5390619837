// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run_menu/run_programs.h"

#include "app/core/message_service.h"
#include "app/services/program_start.h"
#include "platform/messagebox.h"

namespace moneta {

// PlanRun turns the menu entry into a command line and the texts for a missing program, and
// StartProgram's result code then decides between success and a message.
bool RunProgramEntry(RunEntry entry, const std::string& file) {
    const RunPlan plan = PlanRun(entry, file);
    // An empty command line means there is nothing to start, so it is reported like a missing
    // program.
    if (plan.szCommandLine.empty()) {
        ShowMessage(plan.szMissingText, plan.szMissingTitle, MB_ICONEXCLAMATION);
        return false;
    }
    const unsigned result = StartProgram(plan.szCommandLine);
    if (ProgramStarted(result)) return true;
    if (ProgramMissing(result))
        ShowMessage(plan.szMissingText, plan.szMissingTitle, MB_ICONEXCLAMATION);
    else
        ShowMessage(ProgramStartErrorText(result), plan.szMissingTitle, MB_ICONEXCLAMATION);
    return false;
}

}  // namespace moneta
