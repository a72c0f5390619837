// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/service_line.h"

#include <dirent.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/profile.h"
#include "tests/testhost/modemsim_process.h"

namespace moneta_test {

namespace {

// The escape guard time of the line: hang-ups take a tenth of a second, not two.
constexpr const char* kShortGuardMs = "50";

// Reads to the end of the stream without asking for a size, because files under /proc report a
// length of zero. A file that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of name in a process's environment ("" when it has none or it cannot be read).
std::string EnvironmentValue(pid_t pid, const std::string& name) {
    const std::string environment = FileText("/proc/" + std::to_string(pid) + "/environ");
    // The "=" keeps a longer name with the same beginning from matching.
    const std::string wanted = name + "=";
    for (size_t at = 0; at < environment.size();) {
        // Entries are separated by NUL bytes: in "A=1", NUL, "B=2", NUL the first entry ends at 3
        // and the next starts at 4. Without a closing NUL, the rest of the text is the last entry.
        const size_t end = environment.find('\0', at);
        const std::string entry = environment.substr(at, end - at);
        if (entry.rfind(wanted, 0) == 0) return entry.substr(wanted.size());
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return "";
}

}  // namespace

ServiceLine::ServiceLine(ServiceLineOptions options) : options_(std::move(options)) {
    const char* windows = std::getenv("TAZU_WINDIR");
    const std::string quotes = std::string(windows ? windows : ".") + "/service-quotes.txt";
    {
        // The inner block closes the stream, so the quotes are on disk before modemsim is started
        // with their path.
        std::ofstream out(quotes);
        for (const std::string& line : options_.quotes) out << line << "\n";
    }
    std::vector<std::string> args = {"--service",  options_.service,  "--user",   options_.user,
                                     "--password", options_.password, "--quotes", quotes,
                                     "--guard",    kShortGuardMs};
    args.insert(args.end(), options_.extra.begin(), options_.extra.end());
    modem_ = std::make_unique<ModemSimProcess>(args);
    // Without a running modemsim there is no device to map, so win.ini is left alone and ok()
    // tells the caller.
    if (!modem_->ok()) return;
    const std::string port = "COM" + std::to_string(options_.port);
    // For port 1 this writes the key COM1 in section "ports", with the pseudo-terminal's path as
    // its value.
    WriteProfileString("ports", port.c_str(), modem_->devicePath().c_str());
}

// Defined here because the header only declares ModemSimProcess, and unique_ptr needs the complete
// type to delete it.
ServiceLine::~ServiceLine() = default;

bool ServiceLine::ok() const {
    return modem_->ok();
}

std::string ServiceLine::error() const {
    return modem_->error();
}

pid_t ServiceLine::pid() const {
    return modem_->pid();
}

bool ProcessRuns(pid_t pid) {
    // Signal 0 sends nothing and only checks that the process can be signalled. Zero and negative
    // ids are refused first, since kill would take them as process groups.
    if (pid <= 0 || kill(pid, 0) != 0) return false;
    // The state is the first field after the command name, which ends with ')'.
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    // The last ')' is sought because the command name may contain one itself: in "42 (a) b) Z 1"
    // the state Z stands two characters after the last. When the file gives no state, the process
    // counts as running.
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

std::vector<pid_t> SessionProcessesOf(const std::string& program) {
    std::vector<pid_t> found;
    const char* session = std::getenv("TAZU_SESSION_DIR");
    if (!session) return found;
    std::error_code ignored;
    // The exe links in /proc hold resolved paths, so program is resolved too before the two are
    // compared.
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(program, ignored);
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit names in /proc are processes, and the check keeps stol from throwing
        // on the others.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        std::error_code unreadable;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", unreadable);
        // The link cannot be read when the process has just ended or belongs to another user; such
        // entries are passed over.
        if (unreadable || exe != wanted) continue;
        // The same program may be running for another session, so the process's own environment
        // decides whether it belongs to this one.
        if (EnvironmentValue(pid, "TAZU_SESSION_DIR") == session && ProcessRuns(pid))
            found.push_back(pid);
    }
    return found;
}

}  // namespace moneta_test
