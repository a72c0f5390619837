// moneta: the currency converter. With a command-line option it works on
// standard output and needs no display; otherwise it loads its window library
// and opens the main window, once per desktop session.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cli/command_line.h"
#include "app/window_main.h"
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

// Beside the program in the build, in the private library folder once installed.
WindowMainFunction LoadWindowMain() {
    const std::string here = ProgramDirectory() + "/";
    std::string why;
    for (const std::string& path :
         {here + MONETA_WINDOW_LIBRARY, here + MONETA_PRIVATE_LIB_DIR "/" MONETA_WINDOW_LIBRARY}) {
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            why += std::string("\n  ") + dlerror();
            continue;
        }
        if (void* entry = dlsym(library, kWindowMainName))
            return reinterpret_cast<WindowMainFunction>(entry);
        why += "\n  " + path + ": no " + kWindowMainName;
    }
    std::fprintf(stderr, "moneta: cannot load the window library:%s\n", why.c_str());
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any window library: scripts and machines without a display must not need one.
    if (auto rc = RunCommandLine(argc, argv)) return *rc;
    if (!SeemsToHaveADisplay()) {
        std::fputs(kNoDisplayMessage, stderr);
        return 2;
    }
    WindowMainFunction windowMain = LoadWindowMain();
    return windowMain ? windowMain(argc, argv) : 1;
}
