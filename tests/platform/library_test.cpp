// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/environment_guard.h"

namespace {

namespace fs = std::filesystem;

// The test library appears under the names the loader looks for, in a plug-in
// directory of the test's own.
class LibraryTest : public ::testing::Test {
  protected:
    // The directory name carries the process id, so test programs running at once do not share it.
    // It is wiped before the copies because copy_file throws when its target already exists, as it
    // would after an earlier run that died with the same id.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("moneta-plugins-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sub");
        // One real library goes under three names, so the cases differ in the name alone. The copy
        // in sub can be loaded, which means a refusal of "sub/libhidden.so" comes from the slash
        // and not from the file.
        fs::path built = fs::path(MONETA_TEST_LIBRARY_DIR) / "libgreeter.so";
        fs::copy_file(built, dir_ / "libgreeter.so");
        fs::copy_file(built, dir_ / "plain.so");
        fs::copy_file(built, dir_ / "sub" / "libhidden.so");
        // The name is right but the content is text, so BROKEN.DLL has a matching file to find and
        // must still fail.
        std::ofstream(dir_ / "libbroken.so") << "not a library";
        environment_.Set("TAZU_PLUGIN_DIR", dir_.c_str());
    }
    void TearDown() override { fs::remove_all(dir_); }

    // F is a function type such as int(int, int). Nothing checks it against the real entry, so it
    // must match the library's own declaration, and the result may be null.
    template <typename F>
    F* Entry(HMODULE module, const char* name) {
        return reinterpret_cast<F*>(GetProcAddress(module, name));
    }

    fs::path dir_;
    EnvironmentGuard environment_;
};

TEST_F(LibraryTest, OldNameMapsToPlugin) {
    // Case, a .DLL ending, no ending at all and the file's real name must lead to the same
    // library.
    for (const char* name : {"GREETER.DLL", "greeter.dll", "Greeter", "libgreeter.so"}) {
        SCOPED_TRACE(name);
        HMODULE module = LoadLibrary(name);
        // A result below 32 is an error code, not a module, so the test stops here before using
        // it. 32 itself already counts as success.
        ASSERT_GE(module, 32);
        auto* answer = Entry<int()>(module, "GreeterAnswer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        auto* add = Entry<int(int, int)>(module, "GreeterAdd");
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add(2, 3), 5);
        FreeLibrary(module);
    }
}

TEST_F(LibraryTest, NameWithoutLibPrefixIsFound) {
    HMODULE module = LoadLibrary("PLAIN.DLL");
    ASSERT_GE(module, 32);
    EXPECT_NE(GetProcAddress(module, "GreeterAnswer"), nullptr);
    FreeLibrary(module);
}

TEST_F(LibraryTest, UnknownEntryIsNull) {
    HMODULE module = LoadLibrary("GREETER.DLL");
    ASSERT_GE(module, 32);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
    // Windows lets a small number stand in for the name pointer. The value 3 must give null
    // without being read as an address.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<const char*>(uintptr_t{3})), nullptr);
    FreeLibrary(module);
}

TEST_F(LibraryTest, UnknownModuleIsNull) {
    EXPECT_EQ(GetProcAddress(0, "GreeterAnswer"), nullptr);
    EXPECT_EQ(GetProcAddress(31, "GreeterAnswer"), nullptr);
    FreeLibrary(0);  // harmless
    // This number is above the error range, yet no load here returned it, so freeing it must do
    // nothing.
    FreeLibrary(12345);
}

// Loading twice counts references: the library stays (its state with it) until
// the last FreeLibrary, and a later load starts afresh.
TEST_F(LibraryTest, ReferencesAreCounted) {
    HMODULE first = LoadLibrary("GREETER.DLL");
    HMODULE second = LoadLibrary("greeter");
    ASSERT_GE(first, 32);
    EXPECT_EQ(first, second);
    auto* bump = Entry<int()>(first, "GreeterBump");
    ASSERT_NE(bump, nullptr);
    EXPECT_EQ(bump(), 1);
    FreeLibrary(first);
    // The counter goes on from 1 to 2, which shows that the first FreeLibrary left the library and
    // its data loaded.
    EXPECT_EQ(Entry<int()>(second, "GreeterBump")(), 2);
    FreeLibrary(second);
    // Both references are gone now, so the old handle must find nothing. The pointer in bump is
    // dead too and must not be called.
    EXPECT_EQ(GetProcAddress(first, "GreeterBump"), nullptr);
    HMODULE again = LoadLibrary("GREETER.DLL");
    ASSERT_GE(again, 32);
    EXPECT_EQ(Entry<int()>(again, "GreeterBump")(), 1);
    FreeLibrary(again);
}

// The name becomes part of the test's name, where GoogleTest takes letters, digits and
// underscores, and it must be unique in the table.
struct RefusedCase {
    const char* name;
    const char* library;
};

// None of these may reach a file outside the plug-in directory, and each fails
// with a code below 32.
const RefusedCase kRefusedCases[] = {
    {"ParentDirectory", "../x"},
    {"ParentWithExistingFile", "../moneta-plugins/libgreeter.so"},
    {"SlashInName", "sub/libhidden.so"},
    {"BackslashInName", "sub\\libhidden.so"},
    {"AbsolutePath", "/usr/lib/x86_64-linux-gnu/libc.so.6"},
    {"DotsInsideName", "GREETER..DLL"},
    {"DotDotAlone", ".."},
    {"Empty", ""},
    {"OnlyExtension", ".DLL"},
    {"Missing", "NOSUCH.DLL"},
    {"SystemLibraryByBareName", "libc.so.6"},
    {"NotALibrary", "BROKEN.DLL"},
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class RefusedLibraryTest : public LibraryTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLibraryTest, FailsCleanly) {
    EXPECT_LT(LoadLibrary(GetParam().library), 32);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedLibraryTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibraryTest, NullNameFailsCleanly) {
    EXPECT_LT(LoadLibrary(nullptr), 32);
}

TEST_F(LibraryTest, PluginDirectoryDefaultsBesideTheProgram) {
    unsetenv("TAZU_PLUGIN_DIR");
    // The link gives the path of the running program, whatever the current directory is.
    fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(std::string(GetPluginDirectory()), (exe.parent_path() / "plugins").string());
    // Setting the variable after a first call must change the answer, so the directory cannot be
    // remembered from that call.
    setenv("TAZU_PLUGIN_DIR", dir_.c_str(), 1);
    EXPECT_EQ(std::string(GetPluginDirectory()), dir_.string());
}

}  // namespace

namespace {

TEST(ProgramLibraryTest, FindsALibraryBesideTheProgramByItsOldName) {
    // The platform core itself lies beside every test program.
    HMODULE module = LoadProgramLibrary("TAZUPLAT.VBX");
    EXPECT_GE(module, 32);
    EXPECT_EQ(LoadProgramLibrary("tazuplat.vbx"), module);  // the same library, counted
    // Two loads were counted above, so two calls are needed to let the library go.
    FreeLibrary(module);
    FreeLibrary(module);
}

// This reuses the table without the plug-in fixture, so no test directory is prepared. The case
// name is printed on failure because the loop has no test name for each row.
TEST(ProgramLibraryTest, RefusesWhatLoadLibraryRefuses) {
    for (const RefusedCase& refused : kRefusedCases)
        EXPECT_LT(LoadProgramLibrary(refused.library), 32) << refused.name;
}

}  // namespace
