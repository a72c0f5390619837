// moneta: the currency converter. With a command-line option it converts on
// standard output and needs no display; otherwise it loads its window library
// and opens the main window.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "app/cli/command_line.h"
#include "app/window_entry.h"
#include "platform/windir.h"

namespace {

// Loads the window library beside the program and runs its entry; 1 when it
// cannot be loaded.
int RunWindow(int argc, char** argv) {
    std::string path = ProgramDirectory() + "/" + kMonetaWindowLibrary;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "moneta: cannot load the window: %s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<decltype(&MonetaWindowMain)>(dlsym(library, kMonetaWindowEntry));
    if (!entry) {
        std::fprintf(stderr, "moneta: %s lacks %s\n", path.c_str(), kMonetaWindowEntry);
        return 1;
    }
    return entry(argc, argv);  // the library stays loaded until the program ends
}

}  // namespace

int main(int argc, char** argv) {
    // Scripts and machines without a display must not need one, nor its libraries.
    if (auto rc = RunCommandLine(argc, argv)) return *rc;
    return RunWindow(argc, argv);
}
