#include "atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view TemporaryMark = ".new-";
// Names taken by something else (a file of another writer, a planted link) are skipped; a
// folder that many of them is given up as not writable.
constexpr int TemporaryNameAttempts = 64;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Is inner the same as outer or below it (both without links)?
bool Below(const fs::path& inner, const fs::path& outer) {
    auto ai = inner.begin();
    for (auto bi = outer.begin(); bi != outer.end(); ++bi, ++ai) {
        if (bi->empty()) continue;  // the trailing empty element of "dir/"
        if (ai == inner.end() || *ai != *bi) return false;
    }
    return true;
}

// Where the open folder really is: the kernel's own name for it, so no link swapped in after
// the open can change the answer.
bool OpenFolderIsBelow(int dir, const fs::path& root) {
    std::error_code ec;
    const fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(dir), ec);
    if (ec) return false;
    const fs::path realRoot = fs::canonical(root, ec);
    return !ec && Below(real, realRoot);
}

// The process id in a temporary name of this layer (".<name>.new-<pid>-<n>"), or 0.
pid_t WriterOf(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const size_t mark = name.rfind(TemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return 0;
    const std::string_view rest = name.substr(mark + TemporaryMark.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    long long pid = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (error != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
    for (char c : rest.substr(dash + 1))
        if (c < '0' || c > '9') return 0;
    return static_cast<pid_t>(pid);
}

bool WriterIsGone(pid_t pid) {
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the leftovers of dead writers among the entries of an open folder; calls into(name)
// for every folder entry that is a real folder.
template <typename Folder>
void SweepFolder(int dir, Folder into) {
    const int listing = ::dup(dir);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    ::rewinddir(entries);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            into(entry->d_name);
        } else if (const pid_t writer = WriterOf(name); writer != 0 && WriterIsGone(writer)) {
            ::unlinkat(dir, entry->d_name, 0);
        }
    }
    ::closedir(entries);
}

void SweepTree(int dir, int depth) {
    SweepFolder(dir, [&](const char* name) {
        if (depth >= 32) return;
        const int below = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (below < 0) return;
        SweepTree(below, depth + 1);
        ::close(below);
    });
}

// The common path of both replacements; with lock, the new file is locked before the rename
// and its descriptor returned open.
int Replace(const fs::path& root, const fs::path& target, std::string_view bytes, bool lock) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        errno = EINVAL;
        return -1;
    }
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    if (!OpenFolderIsBelow(dir, root)) {
        ::close(dir);
        errno = EACCES;
        return -1;
    }
    SweepFolder(dir, [](const char*) {});

    mode_t mode = 0644;
    struct stat old {};
    if (::fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;
    // A name of its own per process and call, so that two writers never share a temporary file.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < TemporaryNameAttempts && fd < 0; ++attempt) {
        temp = "." + name + std::string(TemporaryMark) + std::to_string(::getpid()) + "-" +
               std::to_string(counter++);
        fd =
            ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int failure = errno;
        ::close(dir);
        errno = failure;
        return -1;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0 && (!lock || ::flock(fd, LOCK_EX) == 0);
    int failure = errno;
    if (!lock) {
        ok = (::close(fd) == 0) && ok;
        if (!ok) failure = errno;
        fd = -1;
    }
    if (ok && ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0) {
        ::fsync(dir);  // the rename itself reaches the disk with the folder
        ::close(dir);
        return lock ? fd : 0;
    }
    if (ok) failure = errno;
    if (fd >= 0) ::close(fd);
    ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
    errno = failure;
    return -1;
}

}  // namespace

bool ReplaceFileContent(const fs::path& root, const fs::path& target, std::string_view bytes) {
    return Replace(root, target, bytes, false) == 0;
}

int ReplaceFileContentLocked(const fs::path& root, const fs::path& target, std::string_view bytes) {
    return Replace(root, target, bytes, true);
}

void RemoveLeftoverTemporaries(const fs::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    SweepTree(dir, 0);
    ::close(dir);
}

}  // namespace platform
