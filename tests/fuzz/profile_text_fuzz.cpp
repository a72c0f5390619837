// SPDX-License-Identifier: GPL-3.0-or-later
// Profile file text: any bytes must parse, write back byte for byte, and answer
// every kind of read (values, key and section lists into buffers of any size,
// numbers) within the buffer it is given; a write must read back.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "platform/profile_document.h"

namespace {

// The fuzzer's input file lives in a directory of its own, made once.
const std::string& ScratchFile() {
    static const std::string path = [] {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/fuzz-profile-XXXXXX";
        const char* dir = mkdtemp(pattern.data());
        if (!dir) std::abort();
        setenv("TAZU_WINDIR", dir, 1);
        return std::string(dir) + "/fuzz.ini";
    }();
    return path;
}

// Each input gets a modification time of its own, long past, so the reads of one
// input share one parse (a file changed just now is read again on every call).
void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    static time_t stamp = 1000000;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    if (size && write(fd, data, size) != ssize_t(size)) std::abort();
    timespec times[2] = {{++stamp, 0}, {stamp, 0}};
    futimens(fd, times);
    close(fd);
}

void ReadInto(const char* section, const char* key, DWORD size, const std::string& file) {
    std::vector<char> buffer(size + 16, '\x7f');
    DWORD n = GetPrivateProfileString(section, key, "dflt", buffer.data(), size, file.c_str());
    if (size == 0) {
        if (n != 0 || buffer[0] != '\x7f') std::abort();
        return;
    }
    if (n >= size || buffer[n] != '\0') std::abort();
    for (size_t i = size; i < buffer.size(); ++i)
        if (buffer[i] != '\x7f') std::abort();  // written past the buffer
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ProfileDocument doc = ProfileDocument::Parse(bytes);
    if (doc.Serialize() != bytes) std::abort();

    const std::string& file = ScratchFile();
    WriteFile(file, data, size);
    std::vector<std::string> sections = doc.Sections();
    std::vector<std::string> names = {"", "a", "Moneta", "Currency 1"};
    if (!sections.empty()) names.push_back(sections.front());
    // Lists are cut at every small size (names that exactly fill the buffer);
    // values at a few.
    for (DWORD bufferSize : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 8u, 17u, 256u}) {
        ReadInto(nullptr, nullptr, bufferSize, file);
        for (const std::string& section : names)
            ReadInto(section.c_str(), nullptr, bufferSize, file);
    }
    for (DWORD bufferSize : {1u, 3u, 256u})
        for (const std::string& section : names)
            for (const std::string& key : doc.Keys(section))
                ReadInto(section.c_str(), key.c_str(), bufferSize, file);
    for (const std::string& section : names)
        for (const std::string& key : doc.Keys(section))
            GetPrivateProfileInt(section.c_str(), key.c_str(), 7, file.c_str());

    // A write keeps the file readable and reads back as written. It flushes the
    // file to disk, so only one input in 32 takes that path.
    if (size > 0 && data[0] % 32 == 0 &&
        WritePrivateProfileString("Fuzz", "Key", "Value", file.c_str()) &&
        FindProfileString("Fuzz", "Key", file.c_str()) != std::optional<std::string>("Value"))
        std::abort();
    return 0;
}
