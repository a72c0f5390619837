// SPDX-License-Identifier: GPL-3.0-or-later
// Auto-configure over files of any content: the input is split at NUL bytes
// into win.ini's [Drives] entry, Cserve.ini, wincim.ini and cis.ini, written to
// a private Windows directory, and the whole dialogue is run answering Yes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/compuserve_files.h"
#include "app/core/dos_path.h"
#include "app/core/message_service.h"

namespace {

// Sets up a private Windows directory once per process, then for each input writes four settings
// files there and runs auto-configure over them. Root() must run before any other step, because it
// sets TAZU_WINDIR and installs the message service that answers Yes, so no dialogue waits for a
// user.
const std::string& Root() {
    static const std::string root = [] {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/fuzz-cis-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        setenv("TAZU_WINDIR", (pattern + "/windows").c_str(), 1);
        std::filesystem::create_directories(pattern + "/windows");
        std::filesystem::create_directories(pattern + "/c/cserve/wincim");
        moneta::SetMessageService([](const std::string&, const std::string&, unsigned) {
            return 6;  // Yes
        });
        return pattern;
    }();
    return root;
}

void Write(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // auto-configure reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = Root();
    std::vector<std::string> parts(4);
    size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        // Only the first three NULs split; later ones stay in cis.ini's text.
        if (data[i] == 0 && part + 1 < parts.size())
            ++part;
        else
            parts[part] += static_cast<char>(data[i]);
    }
    // Points drive C into the private directory, ahead of the fuzzed lines.
    Write(root + "/windows/win.ini", "[Drives]\nC=" + root + "/c\n" + parts[0]);
    Write(root + "/windows/Cserve.ini", parts[1]);
    Write(root + "/c/cserve/wincim/wincim.ini", parts[2]);
    Write(root + "/c/cserve/cis.ini", parts[3]);
    moneta::ResolveDosPath(parts[0]);
    moneta::AutoConfigureFields fields;
    // Acts as a user who names no file.
    const moneta::FileAsker none = [](const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>();
    };
    moneta::RunAutoConfigure(fields, none);
    // Whatever the files say, the results must stay within these ranges.
    if (fields.baudIndex < 0 || fields.baudIndex > 5 || fields.portNumber < 1 ||
        fields.portNumber > 4)
        std::abort();
    return 0;
}
