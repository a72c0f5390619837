// SPDX-License-Identifier: GPL-3.0-or-later
// The session directory and the session-wide tables kept in it.
//
// A table is a file of 65536 32-bit entries mapped shared by every process of
// the session. Name tables hold the owner pid of each name (entry 0, never a
// name, keeps where the last claim stopped, so a released name is not handed
// out again at once); slot arrays hold plain values. Claims and releases run
// under flock on the table's file; single entries are read and written atomically.
#include "platform/session.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr size_t kEntries = 65536;
constexpr size_t kTableBytes = kEntries * sizeof(uint32_t);

// Whether a directory at path may hold the session: our own, not a link, and
// writable by nobody else. One that others could write to may hold what they
// planted, so it is refused, not tightened; read and search rights for others
// let nothing in and are taken away. reason says why a directory is refused.
bool IsPrivateDirectory(const std::string& path, std::string& reason) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        reason = S_ISLNK(st.st_mode) ? "a link" : "not a directory";
        return false;
    }
    if (st.st_uid != geteuid()) {
        reason = "owned by another user";
        return false;
    }
    if ((st.st_mode & 022) != 0) {
        reason = "writable by other users";
        return false;
    }
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

std::string ParentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A directory nobody else can write to, so nobody else can take our directory
// out of it and put another in its place, nor decide by creating or removing a
// name of theirs which directory our processes choose.
bool IsSafeParent(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 022) == 0;
}

// Creates every missing component (mode 0700: they are only ours).
void MakeDirectories(const std::string& path) {
    for (size_t pos = 1; pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string part = path.substr(0, pos);
        if (!part.empty()) mkdir(part.c_str(), 0700);
    }
    mkdir(path.c_str(), 0700);
}

// Whether dir is (or now is, made in a safe parent) a private directory.
bool MakePrivateDirectory(const std::string& dir, std::string& reason) {
    const std::string parent = ParentOf(dir);
    MakeDirectories(parent);
    if (!IsSafeParent(parent)) {
        reason = "its parent is not this user's alone";
        return false;
    }
    mkdir(dir.c_str(), 0700);
    return IsPrivateDirectory(dir, reason);
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// Home directories may be shared by several machines; sessions are per machine.
std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
    std::string host = name;
    for (char& c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    return host;
}

// Without a runtime directory the session lives in the user's cache directory, a
// private parent every process of the user finds the same way. (A name in /tmp
// would be open to whoever creates it first.)
std::string CacheSessionDirectory() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base = cache && *cache == '/' ? std::string(cache) : HomeDirectory() + "/.cache";
    if (base == "/.cache") return {};
    return base + "/tazu/" + HostName();
}

std::vector<std::string> SessionDirectoryCandidates() {
    std::vector<std::string> candidates;
    const char* override = std::getenv("TAZU_SESSION_DIR");
    if (override && *override) candidates.push_back(override);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') candidates.push_back(std::string(runtime) + "/tazu");
    candidates.push_back(CacheSessionDirectory());
    return candidates;
}

// The first candidate that is (or can be made) a private directory in a safe
// parent. Every process of the user walks the same list and nothing another user
// does changes the outcome, so they all agree.
std::string ChooseSessionDirectory() {
    std::string refused;
    for (std::string dir : SessionDirectoryCandidates()) {
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        if (dir.empty() || dir.front() != '/') continue;
        std::string reason;
        if (MakePrivateDirectory(dir, reason)) {
            if (!refused.empty())
                std::fprintf(stderr, "tazu: %s; using %s\n", refused.c_str(), dir.c_str());
            return dir;
        }
        if (!refused.empty()) refused += "; ";
        refused += "session directory " + dir + " is refused: " + reason;
    }
    std::fprintf(stderr, "tazu: %s; no private session directory, cannot run\n", refused.c_str());
    std::exit(EXIT_FAILURE);
}

bool IsValidTableName(const char* name) {
    if (!name || !*name) return false;
    for (const char* p = name; *p; ++p) {
        bool ok = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') ||
                  (*p >= '0' && *p <= '9') || *p == '_' || *p == '-';
        if (!ok) return false;
    }
    return true;
}

// A process that has exited but not been reaped still answers kill(pid, 0).
bool IsZombie(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    FILE* file = std::fopen(path, "re");
    if (!file) return false;
    char buffer[512];
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[n] = 0;
    const char* close = std::strrchr(buffer, ')');
    return close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X');
}

bool IsProcessAlive(pid_t pid) {
    if (pid <= 0) return false;
    if (pid == CurrentProcess()) return true;
    if (kill(pid, 0) != 0 && errno == ESRCH) return false;
    return !IsZombie(pid);
}

/// One mapped table file.
struct Table {
    int fd = -1;
    uint32_t* entries = nullptr;

    std::atomic_ref<uint32_t> at(uint16_t index) const { return std::atomic_ref(entries[index]); }
};

std::mutex tablesMutex;
std::map<std::string, Table> tables;

Table* OpenTable(const std::string& fileName) {
    std::lock_guard lock(tablesMutex);
    auto found = tables.find(fileName);
    if (found != tables.end()) return &found->second;
    std::string path = SessionDirectory() + "/" + fileName;
    int fd = OpenSessionFile(path.c_str(), O_RDWR | O_CREAT);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 ||
        (size_t(st.st_size) < kTableBytes && ftruncate(fd, kTableBytes) != 0)) {
        close(fd);
        return nullptr;
    }
    void* map = mmap(nullptr, kTableBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    Table& table = tables[fileName];
    table.fd = fd;
    table.entries = static_cast<uint32_t*>(map);
    return &table;
}

Table* NameTable(const char* table) {
    return IsValidTableName(table) ? OpenTable(std::string(table) + ".names") : nullptr;
}

Table* SlotArray(const char* array) {
    return IsValidTableName(array) ? OpenTable(std::string(array) + ".slots") : nullptr;
}

/// Holds the table's file lock for one change.
class TableLock {
  public:
    explicit TableLock(const Table& table) : fd_(table.fd) {
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~TableLock() { flock(fd_, LOCK_UN); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

  private:
    int fd_;
};

}  // namespace

int OpenSessionFile(const char* path, int flags) {
    int fd = open(path, flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ELOOP) {
        std::fprintf(stderr, "tazu: refusing %s: a link\n", path);
        return -1;
    }
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) == 0 && IsOwnSessionFile(st)) return fd;
    std::fprintf(stderr, "tazu: refusing %s: not this user's own file\n", path);
    close(fd);
    errno = EPERM;
    return -1;
}

bool IsOwnSessionFile(const struct stat& st) {
    // A second name (a hard link) would be a file someone else can reach too.
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 &&
           (st.st_mode & 077) == 0;
}

const std::string& SessionDirectory() {
    static const std::string dir = ChooseSessionDirectory();
    return dir;
}

uint16_t ClaimSessionName(const char* tableName) {
    Table* table = NameTable(tableName);
    if (!table) return 0;
    TableLock lock(*table);
    uint32_t start = table->at(0).load() % kEntries;
    for (uint32_t step = 1; step < kEntries; ++step) {
        uint16_t name = uint16_t((start + step) % kEntries);
        if (name == 0) continue;
        uint32_t owner = table->at(name).load();
        if (owner != 0 && IsProcessAlive(pid_t(owner))) continue;
        table->at(name).store(uint32_t(getpid()));
        table->at(0).store(name);
        return name;
    }
    return 0;
}

void ReleaseSessionName(const char* tableName, uint16_t name) {
    Table* table = NameTable(tableName);
    if (!table || name == 0) return;
    TableLock lock(*table);
    table->at(name).store(0);
}

pid_t SessionNameOwner(const char* tableName, uint16_t name) {
    Table* table = NameTable(tableName);
    if (!table || name == 0) return 0;
    pid_t owner = pid_t(table->at(name).load());
    return IsProcessAlive(owner) ? owner : 0;
}

pid_t SessionNameClaimant(const char* tableName, uint16_t name) {
    Table* table = NameTable(tableName);
    if (!table || name == 0) return 0;
    return pid_t(table->at(name).load());
}

uint32_t GetSessionSlot(const char* array, uint16_t index) {
    Table* table = SlotArray(array);
    return table ? table->at(index).load() : 0;
}

uint32_t SetSessionSlot(const char* array, uint16_t index, uint32_t value) {
    Table* table = SlotArray(array);
    return table ? table->at(index).exchange(value) : 0;
}

bool IsSessionProcessAlive(pid_t pid) {
    return IsProcessAlive(pid);
}

namespace {

// The pid a socket's name gives ("1234.sock"), 0 for any other name.
pid_t SocketOwner(const char* name) {
    char* end = nullptr;
    const long pid = std::strtol(name, &end, 10);
    if (end == name || *name < '1' || *name > '9' || std::strcmp(end, ".sock") != 0) return 0;
    return pid > 0 && pid <= 0x3FFFFFFF ? pid_t(pid) : 0;
}

}  // namespace

int RemoveStaleSessionSockets() {
    const std::string& dir = SessionDirectory();
    DIR* listing = opendir(dir.c_str());
    if (!listing) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        const pid_t owner = SocketOwner(entry->d_name);
        if (owner == 0 || owner == CurrentProcess() || IsProcessAlive(owner)) continue;
        const std::string path = dir + "/" + entry->d_name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != geteuid())
            continue;
        if (unlink(path.c_str()) == 0) ++removed;
    }
    closedir(listing);
    return removed;
}

namespace {

std::atomic<pid_t> cachedPid{0};

void ForgetPidInChild() {
    cachedPid.store(0, std::memory_order_relaxed);
}

}  // namespace

pid_t CurrentProcess() {
    pid_t pid = cachedPid.load(std::memory_order_relaxed);
    if (pid != 0) return pid;
    static const bool registered = pthread_atfork(nullptr, nullptr, ForgetPidInChild) == 0;
    (void)registered;
    pid = getpid();
    cachedPid.store(pid, std::memory_order_relaxed);
    return pid;
}
