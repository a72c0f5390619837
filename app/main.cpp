// moneta: the currency converter. With a command-line option it works on
// standard output and needs no display; otherwise it loads its window library
// and opens the main window.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cli/command_line.h"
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

// Loads the window library (beside the program in the build, in the private
// library folder once installed) and runs its entry; 1 when it cannot be loaded.
int RunWindow(int argc, char** argv) {
    const std::string here = ProgramDirectory() + "/";
    std::string why;
    for (const std::string& path : {here + kMonetaWindowLibrary,
                                    here + MONETA_PRIVATE_LIB_DIR "/" + kMonetaWindowLibrary}) {
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            why += std::string("\n  ") + dlerror();
            continue;
        }
        auto entry =
            reinterpret_cast<decltype(&MonetaWindowMain)>(dlsym(library, kMonetaWindowEntry));
        if (!entry) {
            std::fprintf(stderr, "moneta: %s lacks %s\n", path.c_str(), kMonetaWindowEntry);
            return 1;
        }
        return entry(argc, argv);  // the library stays loaded until the program ends
    }
    std::fprintf(stderr, "moneta: cannot load the window:%s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Scripts and machines without a display must not need one, nor its libraries.
    if (auto rc = RunCommandLine(argc, argv)) return *rc;
    if (!SeemsToHaveADisplay()) {
        std::fputs(kNoDisplayMessage, stderr);
        return 2;
    }
    return RunWindow(argc, argv);
}
