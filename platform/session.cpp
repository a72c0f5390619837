// The session directory and the session-wide tables kept in it.
//
// A table is a file of 65536 32-bit entries mapped shared by every process of
// the session. Name tables hold the owner pid of each name (entry 0, never a
// name, keeps where the last claim stopped, so a released name is not handed
// out again at once); slot arrays hold plain values. Claims and releases run
// under flock on the table's file; single entries are read and written atomically.
#include "platform/session.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr size_t kEntries = 65536;
constexpr size_t kTableBytes = kEntries * sizeof(uint32_t);

bool IsOwnedPrivateDir(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if ((st.st_mode & 077) != 0) chmod(path.c_str(), 0700);
    return true;
}

// Creates every missing component; the last one gets mode 0700.
void MakeDirectories(const std::string& path) {
    for (size_t pos = 1; pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string part = path.substr(0, pos);
        if (!part.empty()) mkdir(part.c_str(), 0755);
    }
    mkdir(path.c_str(), 0700);
}

std::string DefaultSessionDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/tazu";
    return "/tmp/tazu-" + std::to_string(getuid());
}

std::string ChooseSessionDirectory() {
    const char* override = std::getenv("TAZU_SESSION_DIR");
    std::string dir = (override && *override) ? override : DefaultSessionDirectory();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    MakeDirectories(dir);
    if (IsOwnedPrivateDir(dir)) return dir;
    // Someone else's directory (or a link) at our name would let them reach our
    // windows and segments: work in a private one instead of trusting it.
    std::string pattern = "/tmp/tazu-" + std::to_string(getuid()) + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    std::fprintf(stderr, "tazu: session directory %s is not private; using %s\n", dir.c_str(),
                 made ? made : "(none)");
    return made ? std::string(made) : dir;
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
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
