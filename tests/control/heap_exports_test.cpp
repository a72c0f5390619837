// SPDX-License-Identifier: GPL-3.0-or-later
// Both deliverables carry their own copy of the shared segment heap and export it
// with C linkage under the same names; the copies agree on every heap, because a
// block allocated by the control is freed by the engine.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/temp_session.h"

namespace {

using InitHeap = uint16_t (*)(uint16_t*, uint16_t*, uint16_t);
using Alloc = uint16_t (*)(uint16_t, uint16_t*, uint16_t);
using Lock = uint16_t (*)(uint16_t, uint16_t, void**);
using Unlock = uint16_t (*)(uint16_t, uint16_t);
using Free = uint16_t (*)(uint16_t, uint16_t);
using KillHeap = uint16_t (*)(uint16_t);
using Resolve = void* (*)(uint32_t);

const char* const kHeapExports[] = {"IMEMINITHEAP", "IMEMALLOC",    "IMEMLOCK",   "IMEMUNLOCK",
                                    "IMEMFREE",     "IMEMKILLHEAP", "IMEMRESOLVE"};
const char* const kLibraries[] = {"libtazuv.so", "libtazutls.so"};

/// One deliverable loaded privately, so its heap calls stay inside its own copy.
/// Binding is lazy: only the heap entries are called, and only they need resolving.
class Library {
  public:
    explicit Library(const std::string& file)
        : file_(file), handle_(dlopen(BuiltBinary(file).c_str(), RTLD_LAZY | RTLD_LOCAL)) {}
    ~Library() {
        if (handle_) dlclose(handle_);
    }
    bool loaded() const { return handle_ != nullptr; }
    void* Find(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
    template <typename Fn>
    Fn Entry(const char* name) const {
        return reinterpret_cast<Fn>(Find(name));
    }
    /// Whether `symbol` lies in this library's own file, not in one it depends on.
    bool Owns(void* symbol) const {
        Dl_info info{};
        if (!symbol || !dladdr(symbol, &info) || !info.dli_fname) return false;
        const std::string path = info.dli_fname;
        return path.size() >= file_.size() &&
               path.compare(path.size() - file_.size(), file_.size(), file_) == 0;
    }

  private:
    std::string file_;
    void* handle_;
};

class HeapExports : public ::testing::TestWithParam<const char*> {};

TEST_P(HeapExports, EveryHeapOperationIsExportedByTheLibraryItself) {
    Library library(GetParam());
    ASSERT_TRUE(library.loaded()) << dlerror();
    for (const char* name : kHeapExports) {
        void* symbol = library.Find(name);
        EXPECT_NE(symbol, nullptr) << name << " is not exported unmangled by " << GetParam();
        EXPECT_TRUE(library.Owns(symbol)) << name << " of " << GetParam() << " is not its own copy";
    }
}

TEST_P(HeapExports, ItsCopyCreatesUsesAndKillsAHeap) {
    Library library(GetParam());
    ASSERT_TRUE(library.loaded()) << dlerror();
    auto init = library.Entry<InitHeap>("IMEMINITHEAP");
    auto alloc = library.Entry<Alloc>("IMEMALLOC");
    auto lock = library.Entry<Lock>("IMEMLOCK");
    auto unlock = library.Entry<Unlock>("IMEMUNLOCK");
    auto kill = library.Entry<KillHeap>("IMEMKILLHEAP");
    auto resolve = library.Entry<Resolve>("IMEMRESOLVE");
    ASSERT_TRUE(init && alloc && lock && unlock && kill && resolve);

    uint16_t wMem = 0, wHeap = 0, hMem = 0;
    ASSERT_EQ(init(&wMem, &wHeap, 16384), 1);
    ASSERT_EQ(alloc(wHeap, &hMem, 10), 1);
    void* address = nullptr;
    ASSERT_EQ(lock(wHeap, hMem, &address), 1);
    EXPECT_EQ(resolve(uint32_t(wHeap) << 16 | hMem), address);
    EXPECT_EQ(unlock(wHeap, hMem), 1);
    EXPECT_EQ(kill(wMem), 1);
    EXPECT_EQ(resolve(uint32_t(wHeap) << 16 | hMem), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothDeliverables, HeapExports, ::testing::ValuesIn(kLibraries),
                         [](const auto& info) {
                             return std::string(std::strstr(info.param, "tls") ? "Engine"
                                                                               : "Control");
                         });

// The control allocates a request in its copy; the engine reads and frees it in its own.
TEST(HeapCopies, ABlockOfTheControlsCopyIsReadAndFreedByTheEnginesCopy) {
    Library control("libtazuv.so"), engine("libtazutls.so");
    ASSERT_TRUE(control.loaded() && engine.loaded()) << dlerror();
    auto init = control.Entry<InitHeap>("IMEMINITHEAP");
    auto alloc = control.Entry<Alloc>("IMEMALLOC");
    auto resolveHere = control.Entry<Resolve>("IMEMRESOLVE");
    auto kill = control.Entry<KillHeap>("IMEMKILLHEAP");
    auto resolveThere = engine.Entry<Resolve>("IMEMRESOLVE");
    auto freeThere = engine.Entry<Free>("IMEMFREE");
    ASSERT_TRUE(init && alloc && resolveHere && kill && resolveThere && freeThere);

    uint16_t wMem = 0, wHeap = 0, hMem = 0;
    ASSERT_EQ(init(&wMem, &wHeap, 16384), 1);
    ASSERT_EQ(alloc(wHeap, &hMem, 16), 1);
    const uint32_t ref = uint32_t(wHeap) << 16 | hMem;
    std::strcpy(static_cast<char*>(resolveHere(ref)), "XRBP");

    auto* seen = static_cast<const char*>(resolveThere(ref));
    ASSERT_NE(seen, nullptr);
    EXPECT_STREQ(seen, "XRBP");
    EXPECT_EQ(freeThere(wHeap, hMem), 1);
    EXPECT_EQ(resolveHere(ref), nullptr) << "the control's copy still sees the freed block";

    // The freed room is there again for the control: the same block comes back.
    uint16_t again = 0;
    ASSERT_EQ(alloc(wHeap, &again, 16), 1);
    EXPECT_EQ(again, hMem);
    EXPECT_EQ(kill(wMem), 1);
}

}  // namespace
