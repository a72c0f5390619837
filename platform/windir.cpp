// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windir.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/profile.h"

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

// An XDG base directory: the variable when it holds an absolute path, else the default.
std::string XdgDirectory(const char* variable, const char* homeRelative) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return HomeDirectory() + "/" + homeRelative;
}

// One stat per call: a directory removed while the program runs comes back on
// the next use instead of making every later write fail.
const std::string& Created(const std::string& dir) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(dir, ignored)) {
        std::filesystem::create_directories(dir, ignored);
    }
    return dir;
}

// One 8-bit character for a separator of the locale. Separators outside ASCII are
// mostly blanks of some width (no-break, thin); those become a plain blank.
char LocaleSeparator(const QString& separator, char fallback) {
    if (separator.isEmpty()) return fallback;
    char16_t c = separator.at(0).unicode();
    if (c > 0 && c < 0x80) return static_cast<char>(c);
    if (QChar(c).isSpace() || c == 0x202F) return ' ';
    if (c == 0x2019) return '\'';  // the typographic apostrophe of Swiss grouping
    return fallback;
}

char IntlSeparator(const char* key, char fallback) {
    char value[2] = {};
    GetProfileString("Intl", key, "", value, sizeof value);
    return value[0] ? value[0] : fallback;
}

}  // namespace

std::string WindowsDirectory() {
    const char* dir = std::getenv("TAZU_WINDIR");
    std::string path = dir && *dir ? dir : XdgDirectory("XDG_CONFIG_HOME", ".config") + "/moneta";
    return Created(WithoutTrailingSlashes(path));
}

UINT GetWindowsDirectory(char* buffer, UINT size) {
    std::string dir = WindowsDirectory();
    if (buffer && size > 0) {
        size_t count = std::min<size_t>(dir.size(), size - 1);
        std::memcpy(buffer, dir.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<UINT>(dir.size());
}

std::string StateDirectory() {
    return Created(
        WithoutTrailingSlashes(XdgDirectory("XDG_STATE_HOME", ".local/state") + "/moneta"));
}

std::string DataDirectory() {
    const std::string dir =
        WithoutTrailingSlashes(XdgDirectory("XDG_DATA_HOME", ".local/share") + "/moneta");
    std::error_code ignored;
    if (!std::filesystem::is_directory(dir, ignored)) {
        std::filesystem::create_directories(dir, ignored);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
    }
    return dir;
}

std::string ProgramDirectory() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return ".";
    return exe.parent_path().string();
}

std::string PlatformLibraryDirectory() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&PlatformLibraryDirectory), &info) || !info.dli_fname)
        return {};
    std::error_code error;
    std::filesystem::path library = std::filesystem::canonical(info.dli_fname, error);
    if (error) return {};
    return library.parent_path().string();
}

// Names written for the old platform use backslashes; here they separate directories too.
std::string WindowsPath(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.front() == '/') return path;
    std::string dir = WindowsDirectory();
    return path.empty() ? dir : dir + "/" + path;
}

char LocaleDecimalSeparator() {
    return LocaleSeparator(QLocale::system().decimalPoint(), '.');
}

char LocaleThousandSeparator() {
    return LocaleSeparator(QLocale::system().groupSeparator(), ',');
}

char DecimalSeparator() {
    return IntlSeparator("sDecimal", '.');
}

char ThousandSeparator() {
    return IntlSeparator("sThousand", ',');
}
