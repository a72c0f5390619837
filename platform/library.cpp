// SPDX-License-Identifier: GPL-3.0-or-later
// Libraries are loaded from the plug-in directory only, by a bare name, so no
// name a program is given can reach a library elsewhere on the machine.
#include "platform/library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/windir.h"

#ifndef MONETA_PLUGIN_SUBDIR
#define MONETA_PLUGIN_SUBDIR "plugins"
#endif

namespace {

// The old loader's answers below 32.
constexpr HMODULE kFileNotFound = 2;
constexpr HMODULE kInvalidFile = 11;
constexpr HMODULE kFirstHandle = 32;

struct Module {
    void* library = nullptr;
    int references = 0;
};

// Recursive: a library's start-up code may load another library.
std::recursive_mutex& Lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::map<HMODULE, Module>& Modules() {
    static auto* modules = new std::map<HMODULE, Module>;
    return *modules;
}

bool IsBareName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == name.npos && name.find("..") == name.npos;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "CIS.DLL" -> libcis.so, cis.so ("TAZUV.VBX" likewise); a name that already ends
// in ".so" is the file itself.
std::vector<std::string> CandidateFiles(std::string_view name) {
    if (EndsWith(name, ".so")) return {std::string(name)};
    std::string stem = AsciiLowered(name);
    if (EndsWith(stem, ".dll") || EndsWith(stem, ".vbx")) stem.resize(stem.size() - 4);
    if (stem.empty()) return {};
    return {"lib" + stem + ".so", stem + ".so"};
}

std::string FindInDirectory(const std::string& dir, std::string_view name) {
    for (const std::string& file : CandidateFiles(name)) {
        std::string path = dir + "/" + file;
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return "";
}

HMODULE HandleOf(void* library) {
    for (const auto& [handle, module] : Modules()) {
        if (module.library == library) return handle;
    }
    return 0;
}

HMODULE FreeHandle() {
    static HMODULE next = kFirstHandle;
    for (int tries = 0; tries < 0x10000; ++tries) {
        HMODULE candidate = next;
        next = next == 0xFFFF ? kFirstHandle : static_cast<HMODULE>(next + 1);
        if (!Modules().count(candidate)) return candidate;
    }
    return 0;
}

}  // namespace

const char* GetPluginDirectory() {
    thread_local std::string dir;  // each thread's text stays valid until its next call
    const char* env = std::getenv("TAZU_PLUGIN_DIR");
    if (env && *env) {
        dir = env;
    } else {
        // Beside the program in the build; in the private library folder once
        // installed, whichever folder the program itself lies in.
        dir = ProgramDirectory() + "/" MONETA_PLUGIN_SUBDIR;
        const std::string libraries = PlatformLibraryDirectory();
        const std::string installed = libraries + "/" MONETA_PLUGIN_SUBDIR;
        std::error_code error;
        if (!libraries.empty() && !std::filesystem::is_directory(dir, error) &&
            std::filesystem::is_directory(installed, error))
            dir = installed;
    }
    return dir.c_str();
}

namespace {

// extraFlags: RTLD_NODELETE for libraries whose classes and statics may outlive
// their last reference (a control library's widgets wait for deferred deletion).
HMODULE LoadFromDirectory(const std::string& dir, const char* name, int extraFlags = 0) {
    if (!name || !IsBareName(name)) return kFileNotFound;
    std::lock_guard lock(Lock());
    std::string path = FindInDirectory(dir, name);
    if (path.empty()) return kFileNotFound;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | extraFlags);
    if (!library) {
        qWarning("LoadLibrary %s: %s", name, dlerror());
        return kInvalidFile;
    }
    if (HMODULE known = HandleOf(library)) {
        dlclose(library);  // the table holds one reference of the loader's own
        ++Modules()[known].references;
        return known;
    }
    HMODULE handle = FreeHandle();
    if (handle == 0) {
        dlclose(library);
        return kInvalidFile;
    }
    Modules()[handle] = {library, 1};
    return handle;
}

}  // namespace

HMODULE LoadLibrary(const char* name) {
    return LoadFromDirectory(GetPluginDirectory(), name);
}

HMODULE LoadProgramLibrary(const char* name) {
    HMODULE module = LoadFromDirectory(ProgramDirectory(), name, RTLD_NODELETE);
    // Installed, the libraries live in the private library folder with this one.
    const std::string libraries = PlatformLibraryDirectory();
    if (module < kFirstHandle && !libraries.empty())
        module = LoadFromDirectory(libraries, name, RTLD_NODELETE);
    return module;
}

FARPROC GetProcAddress(HMODULE module, const char* entryName) {
    // Entries named by ordinal (a small number in place of the pointer) are not offered.
    if (!entryName || reinterpret_cast<uintptr_t>(entryName) < 0x10000) return nullptr;
    std::lock_guard lock(Lock());
    auto it = Modules().find(module);
    if (it == Modules().end()) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(it->second.library, entryName));
}

void FreeLibrary(HMODULE module) {
    std::lock_guard lock(Lock());
    auto it = Modules().find(module);
    if (it == Modules().end()) return;
    if (--it->second.references > 0) return;
    dlclose(it->second.library);
    Modules().erase(it);
}
