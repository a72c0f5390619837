// SPDX-License-Identifier: GPL-3.0-or-later
// Control libraries and the models they register.
#include <map>
#include <set>
#include <string>

#include "platform/ascii.h"
#include "platform/gui/control_host.h"
#include "platform/gui/control_registry.h"
#include "platform/window.h"

namespace cchost {

// Loads control libraries, counts their users and maps class names to the models they register.
// The first LoadControlLibrary of a module runs its CTLINIT, which is expected to call
// CtlRegisterModel; CreateControl later finds the model through FindControlModel. The last
// FreeControlLibrary runs CTLTERM and drops the module's models before letting the module go.
// Window classes stay registered and share one procedure, which finds the model through the
// instance.
LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace {

constexpr HMODULE kNotFound = 2;
constexpr HMODULE kNotAControlLibrary = 11;
constexpr int kControlWindowSlots = 1;  // 0: the instance's HCTL

struct RegisteredModel {
    // Kept as a pointer, not copied, so the model must stay in place as long as it is registered.
    const MODEL* model;
    HMODULE module;
};

// Keyed by the class name folded to lower case: window classes ignore case.
std::map<std::string, RegisteredModel>& Models() {
    static auto* models = new std::map<std::string, RegisteredModel>;
    return *models;
}

std::map<HMODULE, int>& LibraryReferences() {
    static auto* references = new std::map<HMODULE, int>;
    return *references;
}

void ForgetModelsOf(HMODULE module) {
    for (auto it = Models().begin(); it != Models().end();) {
        it = it->second.module == module ? Models().erase(it) : std::next(it);
    }
}

// A class is registered once per process, so a library that is loaded again reuses the class from
// its first load.
bool EnsureWindowClass(const std::string& key, const char* className) {
    static std::set<std::string> registered;
    if (registered.count(key)) return true;
    if (!RegisterClass(className, &ControlWindowProc, kControlWindowSlots)) return false;
    registered.insert(key);
    return true;
}

}  // namespace

int PropertyCount(const MODEL* model) {
    int count = 0;
    if (model && model->npproplist)
        while (model->npproplist[count]) ++count;
    return count;
}

}  // namespace cchost

using namespace cchost;

int16_t CtlRegisterModel(HMODULE hmod, const MODEL* model) {
    if (!model || !model->pctlproc || !model->npszClassName || !*model->npszClassName ||
        !model->npproplist)
        return 0;
    std::string key = AsciiLowered(model->npszClassName);
    auto known = Models().find(key);
    // The same module may register a class again, and the new model then replaces the old one.
    if (known != Models().end() && known->second.module != hmod) return 0;
    if (!EnsureWindowClass(key, model->npszClassName)) return 0;
    Models()[key] = RegisteredModel{model, hmod};
    return 1;
}

const MODEL* FindControlModel(const char* className) {
    if (!className) return nullptr;
    auto found = Models().find(AsciiLowered(className));
    return found == Models().end() ? nullptr : found->second.model;
}

HMODULE LoadControlLibrary(const char* name) {
    HMODULE module = LoadProgramLibrary(name);
    if (module < 32) return module == 0 ? kNotFound : module;
    int& references = LibraryReferences()[module];
    // Later loads skip CTLINIT but still hold their own LoadProgramLibrary reference, which
    // FreeControlLibrary gives back one at a time.
    if (references++ > 0) return module;
    auto init = reinterpret_cast<PCTLINIT>(GetProcAddress(module, "CTLINIT"));
    if (!init || init(module) == 0) {
        // CTLINIT may have registered models before it reported failure.
        ForgetModelsOf(module);
        LibraryReferences().erase(module);
        FreeLibrary(module);
        return kNotAControlLibrary;
    }
    return module;
}

void FreeControlLibrary(HMODULE module) {
    auto found = LibraryReferences().find(module);
    if (found == LibraryReferences().end()) return;
    if (--found->second == 0) {
        // CTLTERM has to run while the module is still loaded, hence before FreeLibrary.
        if (auto term = reinterpret_cast<PCTLTERM>(GetProcAddress(module, "CTLTERM"))) term();
        ForgetModelsOf(module);
        LibraryReferences().erase(found);
    }
    FreeLibrary(module);
}
