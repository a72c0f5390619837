// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files on disk. A file is parsed once and kept while its identity
// (device, inode, size, modification time) stays the same, so the many reads a
// program makes at start cost one stat each. File times are coarse: a file
// changed within the same tick as our read could look unchanged, so a file
// modified shortly before it was read is read again the next time.
#include "platform/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/profile_document.h"
#include "platform/profile_lock.h"
#include "platform/windir.h"

namespace {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileStamp StampOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// A file modified within the last couple of seconds may still change within the
// same timestamp tick, so its cached copy is not trusted on the next read.
bool Settled(const FileStamp& stamp) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    constexpr time_t kSettleSeconds = 2;
    return now.tv_sec - stamp.modified.tv_sec > kSettleSeconds;
}

using SharedDocument = std::shared_ptr<const ProfileDocument>;

// What a file holds for us: a document (empty for a missing file), or nothing when
// the file exists but cannot be read, which must never be overwritten.
struct Loaded {
    SharedDocument doc;
    bool readable = false;
};

class DocumentCache {
  public:
    Loaded Load(const std::string& path);
    void Store(const std::string& path, SharedDocument doc);

  private:
    struct Entry {
        std::string path;
        FileStamp stamp;
        bool settled = false;  // the stamp was old enough when the entry was made
        SharedDocument doc;
    };
    static constexpr size_t kCapacity = 8;
    void Put(const std::string& path, const FileStamp& stamp, SharedDocument doc);

    std::mutex mutex_;
    std::vector<Entry> entries_;  // most recently used last
};

DocumentCache& Cache() {
    static DocumentCache cache;
    return cache;
}

bool ReadAll(int fd, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

Loaded DocumentCache::Load(const std::string& path) {
    static const SharedDocument empty = std::make_shared<ProfileDocument>();
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return {empty, errno == ENOENT || errno == ENOTDIR};
    if (!S_ISREG(st.st_mode)) return {empty, false};
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.path == path; });
        if (it != entries_.end() && it->settled && it->stamp == StampOf(st)) {
            return {it->doc, true};
        }
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {empty, errno == ENOENT};
    std::string bytes;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, bytes);
    close(fd);
    if (!ok) return {empty, false};
    auto doc = std::make_shared<const ProfileDocument>(ProfileDocument::Parse(bytes));
    std::lock_guard lock(mutex_);
    Put(path, StampOf(st), doc);
    return {doc, true};
}

void DocumentCache::Store(const std::string& path, SharedDocument doc) {
    struct stat st;
    std::lock_guard lock(mutex_);
    if (stat(path.c_str(), &st) == 0) {
        Put(path, StampOf(st), std::move(doc));
    } else {
        std::erase_if(entries_, [&](const Entry& e) { return e.path == path; });
    }
}

void DocumentCache::Put(const std::string& path, const FileStamp& stamp, SharedDocument doc) {
    std::erase_if(entries_, [&](const Entry& e) { return e.path == path; });
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
    entries_.push_back({path, stamp, Settled(stamp), std::move(doc)});
}

std::string_view Arg(const char* text) {
    return TrimProfileBlanks(text ? text : "");
}

// A quoted value keeps blanks the trimming would otherwise take.
void Unquote(std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value.pop_back();
        value.erase(0, 1);
    }
}

DWORD CopyCut(std::string_view text, char* buffer, DWORD size) {
    DWORD count = static_cast<DWORD>(std::min<size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

// Names each followed by a NUL and one more NUL at the end; a list that does not
// fit is cut inside the name that overflows and still ends in two NULs.
DWORD CopyList(const std::vector<std::string>& names, char* buffer, DWORD size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    size_t pos = 0;
    for (const std::string& name : names) {
        if (pos + name.size() + 1 > size - 1) {
            // The names before may already fill the buffer up to its last byte.
            size_t room = pos < size - 2 ? size - 2 - pos : 0;
            std::memcpy(buffer + pos, name.data(), room);
            buffer[size - 2] = buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + pos, name.data(), name.size());
        pos += name.size();
        buffer[pos++] = '\0';
    }
    buffer[pos] = '\0';
    if (pos == 0) buffer[1] = '\0';  // an empty list still reads as two NULs
    return static_cast<DWORD>(pos);
}

// The leading number: optional sign, then decimal digits, saturating at the int range.
int LeadingNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = std::min<long long>(value * 10 + (c - '0'), 1LL + INT_MAX);
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Text that would not read back as written: a line break splits the line, '='
// in a key or ']' in a section name moves the boundary.
bool Writable(std::string_view section, std::string_view key, const char* value) {
    auto hasBreak = [](std::string_view s) { return s.find_first_of("\r\n") != s.npos; };
    if (hasBreak(section) || section.find(']') != section.npos) return false;
    if (hasBreak(key) || key.find('=') != key.npos) return false;
    if (!key.empty() && (key.front() == '[' || key.front() == ';')) return false;
    return !value || !hasBreak(value);
}

// A replacement is written beside the file as <name>.tmp.XXXXXX and held locked
// while it is written, so a writer that finds one unlocked knows its writer is
// gone (killed during a save) and removes it.
constexpr const char kTempInfix[] = ".tmp.";
constexpr size_t kTempRandomChars = 6;

std::string RandomSuffix() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<uint64_t> counter{0};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t mix = uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 30) ^
                   (uint64_t(getpid()) << 17) ^ (++counter * 0x9E3779B97F4A7C15ull);
    std::string suffix;
    for (size_t i = 0; i < kTempRandomChars; ++i) {
        mix = mix * 6364136223846793005ull + 1442695040888963407ull;
        suffix += kChars[(mix >> 33) % (sizeof kChars - 1)];
    }
    return suffix;
}

bool IsTempName(std::string_view entry, std::string_view base) {
    std::string prefix = std::string(base) + kTempInfix;
    if (entry.size() != prefix.size() + kTempRandomChars ||
        entry.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : entry.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Whether the temporary at path is one of ours that no writer holds: then it is removed.
void RemoveIfStale(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held, named;
    bool stale = fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
                 flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
                 named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (stale) unlink(path.c_str());
    close(fd);
}

void RemoveStaleTemporaries(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* listing = opendir(dir.c_str());
    if (!listing) return;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(listing))
        if (IsTempName(entry->d_name, base)) stale.push_back(dir + entry->d_name);
    closedir(listing);
    for (const std::string& temp : stale) RemoveIfStale(temp);
}

// A link is written through: its target is replaced, the link stays.
std::string ResolveLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) return path;
        std::string next(target, size_t(n));
        if (next.front() != '/') {
            size_t slash = path.rfind('/');
            next = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
        }
        path = std::move(next);
    }
    return path;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Makes and locks a fresh temporary beside target; -1 when none can be made. A
// writer cleaning up may remove the name before our lock is on: then try another.
int CreateLockedTemporary(const std::string& target, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target + kTempInfix + RandomSuffix();
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held, named;
        if (fstat(fd, &held) == 0 && lstat(tempPath.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        close(fd);
    }
    return -1;
}

// Writes bytes to a temporary, flushes it to disk and renames it over the file,
// so the file is always either the old or the new text. The file's permissions
// stay; a new file is the user's alone (0600): settings hold account details.
bool SaveAtomically(const std::string& path, const std::string& bytes) {
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) return false;
    const std::string target = ResolveLinks(path);
    RemoveStaleTemporaries(target);
    std::string tempPath;
    int fd = CreateLockedTemporary(target, tempPath);
    if (fd < 0) return false;
    struct stat existing;
    bool ok = (stat(target.c_str(), &existing) != 0 || fchmod(fd, existing.st_mode & 07777) == 0) &&
              WriteAll(fd, bytes) && fsync(fd) == 0 &&
              rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) unlink(tempPath.c_str());
    close(fd);  // after the rename: a locked temporary is never taken for a stale one
    return ok;
}

// The separators of [Intl] in win.ini follow the user's locale unless the file
// names them; an empty value names none (a NUL separator would break every number).
std::optional<std::string> IntlFromLocale(const std::string& path, std::string_view section,
                                          std::string_view key) {
    if (!SameProfileName(section, "Intl") || path != WindowsPath("win.ini")) return std::nullopt;
    if (SameProfileName(key, "sDecimal")) return std::string(1, LocaleDecimalSeparator());
    if (SameProfileName(key, "sThousand")) return std::string(1, LocaleThousandSeparator());
    return std::nullopt;
}

// What a null key asks for: the keys of the section, or (a null section too) the section names.
std::vector<std::string> ListedNames(const char* section, const char* fileName) {
    Loaded loaded = Cache().Load(WindowsPath(fileName ? fileName : ""));
    return section ? loaded.doc->Keys(Arg(section)) : loaded.doc->Sections();
}

std::optional<std::string> Lookup(const char* section, const char* key, const char* fileName) {
    std::string path = WindowsPath(fileName ? fileName : "");
    Loaded loaded = Cache().Load(path);
    std::optional<std::string> value = loaded.doc->Value(Arg(section), Arg(key));
    if (value) Unquote(*value);
    if (!value || value->empty()) {
        if (auto fromLocale = IntlFromLocale(path, Arg(section), Arg(key))) return fromLocale;
    }
    return value;
}

}  // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* fileName) {
    if (!buffer || size == 0) return 0;
    if (!section || !key) return CopyList(ListedNames(section, fileName), buffer, size);
    std::optional<std::string> value = Lookup(section, key, fileName);
    return CopyCut(value ? *value : (defaultValue ? defaultValue : ""), buffer, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* fileName) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    std::optional<std::string> value = Lookup(section, key, fileName);
    if (!value || value->empty()) return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(LeadingNumber(*value));
}

namespace {

// Applies change to the file's document under the writers' lock and replaces the
// file when it changed. FALSE when the file cannot be read or written.
BOOL ChangeProfile(const char* fileName, const std::function<bool(ProfileDocument&)>& change) {
    std::string path = WindowsPath(fileName ? fileName : "");
    ProfileWriteLock lock(path);
    Loaded loaded = Cache().Load(path);
    if (!loaded.readable) return FALSE;
    auto doc = std::make_shared<ProfileDocument>(*loaded.doc);
    if (!change(*doc)) return TRUE;
    if (!SaveAtomically(path, doc->Serialize())) return FALSE;
    Cache().Store(path, std::move(doc));
    return TRUE;
}

}  // namespace

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName) {
    if (!section) return !key && !value;  // the old "flush the cache" call: nothing is pending
    std::string_view sectionName = Arg(section), keyName = Arg(key);
    if (!Writable(sectionName, keyName, value)) return FALSE;
    return ChangeProfile(fileName, [&](ProfileDocument& doc) {
        return !key     ? doc.RemoveSection(sectionName)
               : !value ? doc.RemoveKey(sectionName, keyName)
                        : doc.Set(sectionName, keyName, value);
    });
}

BOOL WriteProfileEntries(const std::vector<ProfileEntry>& entries, const char* fileName,
                         bool keepPresent) {
    for (const ProfileEntry& entry : entries)
        if (!Writable(Arg(entry.section.c_str()), Arg(entry.key.c_str()), entry.value.c_str()) ||
            Arg(entry.key.c_str()).empty())
            return FALSE;
    return ChangeProfile(fileName, [&](ProfileDocument& doc) {
        bool changed = false;
        for (const ProfileEntry& entry : entries) {
            std::string_view section = Arg(entry.section.c_str()), key = Arg(entry.key.c_str());
            if (keepPresent && doc.Value(section, key)) continue;
            changed = doc.Set(section, key, entry.value) || changed;
        }
        return changed;
    });
}

void RemoveStaleProfileTemporaries(const char* fileName) {
    RemoveStaleTemporaries(ResolveLinks(WindowsPath(fileName ? fileName : "")));
}

BOOL WriteProfileEntriesFrom(
    const char* fileName,
    const std::function<std::vector<ProfileEntry>(const ProfileValues&)>& plan) {
    bool refused = false;
    BOOL written = ChangeProfile(fileName, [&](ProfileDocument& doc) {
        const ProfileValues current = [&doc](std::string_view section, std::string_view key) {
            std::optional<std::string> value =
                doc.Value(TrimProfileBlanks(section), TrimProfileBlanks(key));
            if (value) Unquote(*value);
            return value;
        };
        const std::vector<ProfileEntry> entries = plan(current);
        for (const ProfileEntry& entry : entries)
            if (!Writable(Arg(entry.section.c_str()), Arg(entry.key.c_str()),
                          entry.value.c_str()) ||
                Arg(entry.key.c_str()).empty())
                refused = true;
        if (refused) return false;
        bool changed = false;
        for (const ProfileEntry& entry : entries)
            changed =
                doc.Set(Arg(entry.section.c_str()), Arg(entry.key.c_str()), entry.value) || changed;
        return changed;
    });
    return refused ? FALSE : written;
}

DWORD GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                       DWORD size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, "win.ini");
}

UINT GetProfileInt(const char* section, const char* key, int defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, "win.ini");
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
    return WritePrivateProfileString(section, key, value, "win.ini");
}

std::string ReadProfileString(const char* section, const char* key, const char* defaultValue,
                              const char* fileName) {
    if (!section || !key) {
        std::string list;
        for (const std::string& name : ListedNames(section, fileName)) {
            list += name;
            list += '\0';
        }
        return list;
    }
    std::optional<std::string> value = Lookup(section, key, fileName);
    return value ? *value : std::string(defaultValue ? defaultValue : "");
}

std::optional<std::string> FindProfileString(const char* section, const char* key,
                                             const char* fileName) {
    if (!section || !key) return std::nullopt;
    return Lookup(section, key, fileName);
}
