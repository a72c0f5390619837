// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_library.h"

#include <dlfcn.h>

#include "platform/windir.h"

namespace moneta {

// Tries the program's folder, then the private library folder. A library that does not open adds
// its reason and the search goes on; one that opens but lacks the entry ends it.
void* LoadProgramLibraryEntry(const char* library, const char* entryName, std::string& why) {
    why.clear();
    const std::string here = ProgramDirectory() + "/";
    std::string reasons;
    for (const std::string& path : {here + library, here + MONETA_PRIVATE_LIB_DIR "/" + library}) {
        // RTLD_NOW resolves the library's symbols here, so a missing one shows as a failed load.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            reasons += (reasons.empty() ? "" : "; ") + std::string(reason ? reason : path);
            continue;
        }
        void* entry = dlsym(handle, entryName);
        if (!entry) {
            why = path + " lacks " + entryName;
            dlclose(handle);
            return nullptr;
        }
        return entry;
    }
    why = reasons;
    return nullptr;
}

}  // namespace moneta
