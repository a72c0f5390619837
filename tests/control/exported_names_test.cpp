// SPDX-License-Identifier: GPL-3.0-or-later
// The control and the engine export their C interface and nothing else: the
// names a program or a plug-in binds to are the public headers' own, never a
// function of their insides that a plug-in's helper of the same name could
// take the place of. Read from each file's dynamic symbol table.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_session.h"

namespace {

/// The names a shared library defines in its dynamic symbol table (what a
/// program that loads it can bind to); empty when the file is no 64-bit ELF.
std::set<std::string> DefinedDynamicNames(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    std::set<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ||
        bytes[EI_CLASS] != ELFCLASS64)
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    auto section = [&](size_t index) {
        Elf64_Shdr shdr{};
        const size_t at = header.e_shoff + index * sizeof shdr;
        if (at + sizeof shdr <= bytes.size()) std::memcpy(&shdr, bytes.data() + at, sizeof shdr);
        return shdr;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        const Elf64_Shdr strings = section(symbols.sh_link);
        for (size_t at = symbols.sh_offset;
             at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size &&
             at + sizeof(Elf64_Sym) <= bytes.size();
             at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + at, sizeof symbol);
            const size_t name = strings.sh_offset + symbol.st_name;
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0 || name >= bytes.size())
                continue;
            names.insert(std::string(bytes.data() + name,
                                     strnlen(bytes.data() + name, bytes.size() - name)));
        }
    }
    return names;
}

// What the linker itself defines in every shared library.
const std::set<std::string> kLinkerNames = {"_edata", "_end", "__bss_start", "_init", "_fini"};

struct ExportCase {
    const char* name;
    const char* file;
    std::vector<std::string> entries;  ///< some of the interface, which must be there
};

const ExportCase kExportCases[] = {
    {"Control",
     "libtazuv.so",
     {"CTLINIT", "CTLTERM", "TAZUCTLPROC", "LOGINDLGPROC", "TZCAPTURE", "TZLOGIN", "IMEMALLOC",
      "INIT0"}},
    {"Engine", "libtazutls.so", {"CONNECT", "SEND", "IMEMALLOC", "INIT0", "TIMERPROC"}},
};

class ExportedNames : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportedNames, AreTheCInterfaceAlone) {
    const ExportCase& library = GetParam();
    const std::set<std::string> names = DefinedDynamicNames(BuiltBinary(library.file));
    ASSERT_FALSE(names.empty()) << library.file << " has no dynamic symbols to read";
    for (const std::string& entry : library.entries)
        EXPECT_TRUE(names.count(entry)) << library.file << " lacks " << entry;
    for (const std::string& name : names) {
        if (kLinkerNames.count(name)) continue;
        // C names of the headers are upper case; a mangled (_Z) or any other
        // name is something of the library's insides.
        const bool cName = std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
        EXPECT_TRUE(cName && name.rfind("_Z", 0) != 0)
            << library.file << " exports " << name << ", which no public header declares";
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, ExportedNames, ::testing::ValuesIn(kExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
