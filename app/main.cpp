// moneta: the currency converter. With a command-line option it works on
// standard output and needs no display; otherwise it loads its window library
// and opens the main window.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cli/command_line.h"
#include "app/update_cli/update_command.h"
#include "app/update_entry.h"
#include "app/window_entry.h"
#include "platform/windir.h"

namespace {

bool SeemsToHaveADisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;  // the user chose one; let it speak for itself
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

using LibraryEntry = int (*)(int, char**);

// Loads one of the program's libraries (beside the program in the build, in the
// private library folder once installed) and runs its entry; 1 when it cannot
// be loaded. what names the library's purpose in the message.
int RunLibrary(const char* library, const char* entryName, const char* what, int argc,
               char** argv) {
    const std::string here = ProgramDirectory() + "/";
    std::string why;
    for (const std::string& path : {here + library, here + MONETA_PRIVATE_LIB_DIR "/" + library}) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            why += std::string("\n  ") + dlerror();
            continue;
        }
        auto entry = reinterpret_cast<LibraryEntry>(dlsym(handle, entryName));
        if (!entry) {
            std::fprintf(stderr, "moneta: %s lacks %s\n", path.c_str(), entryName);
            return 1;
        }
        return entry(argc, argv);  // the library stays loaded until the program ends
    }
    std::fprintf(stderr, "moneta: cannot load %s:%s\n", what, why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Scripts and machines without a display must not need one, nor its
    // libraries: the online update brings the widgets its client control needs
    // in a library of its own and draws offscreen.
    if (moneta::IsOnlineUpdateCommand(argc, argv))
        return RunLibrary(kMonetaUpdateLibrary, kMonetaUpdateEntry, "the online update", argc,
                          argv);
    if (auto rc = RunCommandLine(argc, argv)) return *rc;
    if (!SeemsToHaveADisplay()) {
        std::fputs(kNoDisplayMessage, stderr);
        return 2;
    }
    return RunLibrary(kMonetaWindowLibrary, kMonetaWindowEntry, "the window", argc, argv);
}
