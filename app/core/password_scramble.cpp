// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/password_scramble.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace moneta {

namespace {

// Shifts passwords by a key, stores them as length-prefixed hex, and keeps the key in a file of
// its own. InstallationScrambleKey reads that file or creates it, and the resulting key goes to
// EncodeStoredPassword and DecodeStoredPassword, which both work through ScramblePassword.
// Decoding gives the original text only with the key used for encoding. Failures come back as an
// empty optional or false.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Accepts lowercase digits too, although encoding writes uppercase; -1 marks any other character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The shift of character i: the key character plus the position, so equal
// characters of a password do not give equal stored pairs.
unsigned Shift(std::string_view key, size_t i) {
    // A short key repeats. With an empty key only the position shifts the text.
    const unsigned char k = key.empty() ? 0 : static_cast<unsigned char>(key[i % key.size()]);
    // A key character of 65 at position 2 gives 65 + 14 = 79.
    return (k + 7 * i) & 0xFF;
}

// Accepts the printable ASCII characters except the blank, the same range RandomKey draws from;
// widening only one of them would make new keys unreadable.
bool IsKey(std::string_view text) {
    if (text.size() != kScrambleKeyLength) return false;
    for (char c : text)
        if (c < '!' || c > '~') return false;
    return true;
}

std::string RandomKey() {
    std::random_device source;
    std::uniform_int_distribution<int> printable('!', '~');
    std::string key;
    for (size_t i = 0; i < kScrambleKeyLength; ++i) key += static_cast<char>(printable(source));
    return key;
}

std::optional<std::string> ReadKeyFile(const std::string& path) {
    // O_NOFOLLOW makes the open fail when the path is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    // The two extra bytes leave room for a line end of "\n" or "\r\n", which is stripped before
    // the check.
    char buffer[kScrambleKeyLength + 2] = {};
    ssize_t n;
    do n = ::read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0) return std::nullopt;
    std::string text(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!IsKey(text)) return std::nullopt;
    return text;
}

// Writes key to a fresh file beside path and renames it into place, so a
// reader never sees half a key; the file is made owner-only before it holds it.
bool WriteKeyFile(const std::string& path, const std::string& key) {
    const std::string temp = path + ".new";
    ::unlink(temp.c_str());
    // O_EXCL fails if the name exists, so a leftover from an interrupted run is unlinked first.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string text = key + "\n";
    ssize_t n;
    do n = ::write(fd, text.data(), text.size());
    while (n < 0 && errno == EINTR);
    // A short write counts as a failure. The data is synced before the rename, so that the final
    // name does not point to unwritten contents after a crash.
    const bool written = n == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string ScramblePassword(std::string_view text, std::string_view key, bool unscramble) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned c = static_cast<unsigned char>(out[i]);
        const unsigned shift = Shift(key, i);
        // Unsigned arithmetic wraps, and the mask keeps the low byte: 182 + 79 gives 5, and 5 - 79
        // gives 182 again.
        out[i] = static_cast<char>((unscramble ? c - shift : c + shift) & 0xFF);
    }
    return out;
}

std::optional<std::string> EncodeStoredPassword(std::string_view password, std::string_view key) {
    // The count has two decimal digits and counts hex characters, so the limit must not exceed 49
    // characters.
    if (password.size() > kLongestRememberedPassword) return std::nullopt;
    const std::string scrambled = ScramblePassword(password, key, false);
    const size_t count = scrambled.size() * 2;
    // Three characters give "06" followed by six hex digits.
    std::string stored{static_cast<char>('0' + count / 10), static_cast<char>('0' + count % 10)};
    for (unsigned char c : scrambled) {
        stored += kHexDigits[c >> 4];
        stored += kHexDigits[c & 0xF];
    }
    return stored;
}

std::optional<std::string> DecodeStoredPassword(std::string_view stored, std::string_view key) {
    // The count is decimal, so hex letters are refused in these two places.
    if (stored.size() < 2 || HexValue(stored[0]) < 0 || HexValue(stored[0]) > 9 ||
        HexValue(stored[1]) < 0 || HexValue(stored[1]) > 9)
        return std::nullopt;
    const size_t count = static_cast<size_t>((stored[0] - '0') * 10 + (stored[1] - '0'));
    // Each character needs a pair, so an odd count is refused. Characters beyond the count are
    // ignored.
    if (count % 2 != 0 || count > stored.size() - 2) return std::nullopt;
    std::string scrambled;
    for (size_t i = 2; i < 2 + count; i += 2) {
        const int high = HexValue(stored[i]), low = HexValue(stored[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        scrambled += static_cast<char>(high * 16 + low);
    }
    return ScramblePassword(scrambled, key, true);
}

std::optional<std::string> InstallationScrambleKey(const std::string& directory) {
    const std::string path = directory + "/" + kScrambleKeyFileName;
    // A missing, unreadable or malformed file looks the same here and leads to a new key.
    // Passwords stored under an earlier key then decode to different text.
    if (auto key = ReadKeyFile(path)) return key;
    const std::string key = RandomKey();
    if (!WriteKeyFile(path, key)) return std::nullopt;
    // Another copy of the program may have made its key at the same moment;
    // whichever rename came last holds, and both use what the file now says.
    return ReadKeyFile(path);
}

bool MakeOwnerOnly(const std::string& file) {
    return ::chmod(file.c_str(), S_IRUSR | S_IWUSR) == 0;
}

}  // namespace moneta
