// CPosixFileSystem: the Linux file-system view (case-insensitive, case-preserving lookup,
// listings in the order it is made with, atomic saves).
#include "platform/posix/CPosixFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Normalize(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

bool EntryExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string FoldName(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded) c = FoldAscii(c);
    return folded;
}

// A folder changed less than this long before it was read may change again within the
// same timestamp tick; such a reading is used once and not kept.
constexpr std::time_t kRacySeconds = 2;
constexpr std::size_t kMaxIndexedFolders = 64;

// Splits a normalised path into its leading root ("/" or "") and its components; empty
// components (doubled separators) are dropped.
void SplitPath(const std::string& path, std::string& root, std::vector<std::string>& parts)
{
    root = (!path.empty() && path.front() == '/') ? "/" : "";
    std::size_t start = root.size();
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
}

bool WriteAll(int fd, const std::string& bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

// True when the regular file at `path` holds exactly `bytes`. It is not synced: a save syncs
// its new file so that the rename never puts a half-written one in place, and here nothing
// is renamed.
bool HoldsBytes(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::uint64_t>(st.st_size) == bytes.size();
    char buffer[65536];
    std::size_t at = 0;
    while (same) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = n == 0 && at == bytes.size();
            break;
        }
        const std::size_t got = static_cast<std::size_t>(n);
        same = got <= bytes.size() - at && std::memcmp(buffer, bytes.data() + at, got) == 0;
        at += got;
    }
    ::close(fd);
    return same;
}

void SyncDirectory(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string CPosixFileSystem::MatchEntry(const std::string& folder, const std::string& name) const
{
    if (EntryExists(JoinPath(folder, name))) return name;
    const std::string key = folder.empty() ? std::string(".") : folder;
    struct stat st {};
    if (::stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};

    const std::lock_guard<std::mutex> lock(foldersMutex_);
    const auto cached = folders_.find(key);
    if (cached != folders_.end()) {
        const SFolderIndex& index = cached->second;
        if (index.device == st.st_dev && index.inode == st.st_ino &&
            index.modified.tv_sec == st.st_mtim.tv_sec &&
            index.modified.tv_nsec == st.st_mtim.tv_nsec) {
            const auto hit = index.byFoldedName.find(FoldName(name));
            return hit == index.byFoldedName.end() ? std::string() : hit->second;
        }
        folders_.erase(cached);
    }

    SFolderIndex index;
    index.device = st.st_dev;
    index.inode = st.st_ino;
    index.modified = st.st_mtim;
    DIR* dir = ::opendir(key.c_str());
    if (dir == nullptr) return {};
    while (const dirent* ent = ::readdir(dir)) {
        const std::string candidate = ent->d_name;
        if (candidate == "." || candidate == "..") continue;
        // Among names that differ only by case the first in byte order wins, every time.
        std::string& kept = index.byFoldedName[FoldName(candidate)];
        if (kept.empty() || candidate < kept) kept = candidate;
    }
    ::closedir(dir);

    const auto hit = index.byFoldedName.find(FoldName(name));
    std::string match = hit == index.byFoldedName.end() ? std::string() : hit->second;
    if (std::time(nullptr) - st.st_mtim.tv_sec >= kRacySeconds) {
        if (folders_.size() >= kMaxIndexedFolders) folders_.clear();
        folders_.emplace(key, std::move(index));
    }
    return match;
}

// Resolves every component; when `keepMissingLast` is set a last component that does not
// exist is kept as spelled, which names the file that a write is about to create.
std::string CPosixFileSystem::ResolvePath(const std::string& rawPath, bool keepMissingLast) const
{
    if (rawPath.empty()) return {};
    const std::string path = Normalize(rawPath);
    if (EntryExists(path)) return path;

    std::string root;
    std::vector<std::string> parts;
    SplitPath(path, root, parts);
    if (parts.empty()) return root;

    std::string current = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string name;
        if (part == "." || part == "..") {
            name = part;
        } else {
            name = MatchEntry(current, part);
            if (name.empty()) {
                if (keepMissingLast && i + 1 == parts.size()) {
                    name = part;
                } else {
                    return {};
                }
            }
        }
        current = JoinPath(current, name);
    }
    if (path.back() == '/' && current.back() != '/') current += '/';
    return current;
}

std::string CPosixFileSystem::Resolve(const std::string& path) const
{
    return ResolvePath(path, false);
}

bool CPosixFileSystem::FileExists(const std::string& path) const
{
    const std::string real = Resolve(path);
    struct stat st {};
    return !real.empty() && ::stat(real.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool CPosixFileSystem::DirectoryExists(const std::string& path) const
{
    const std::string real = Resolve(path);
    struct stat st {};
    return !real.empty() && ::stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t CPosixFileSystem::FileSize(const std::string& path) const
{
    const std::string real = Resolve(path);
    struct stat st {};
    if (real.empty() || ::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::vector<std::string> CPosixFileSystem::ListDirectory(const std::string& folder) const
{
    return UnpackNames(ListDirectoryPacked(folder));
}

std::string CPosixFileSystem::ListDirectoryPacked(const std::string& folder) const
{
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;
    // A folder of the Directory List nearly always exists under the name it is listed by:
    // it is opened as given first, and resolved only when that fails.
    int fd = folder.empty()                           ? ::open(".", kFlags)
             : folder.find('\\') == std::string::npos ? ::open(folder.c_str(), kFlags)
                                                      : -1;
    if (fd < 0 && !folder.empty()) {
        const std::string real = Resolve(folder);
        if (!real.empty()) fd = ::open(real.c_str(), kFlags);
    }
    if (fd < 0) return {};

    // The names as read, each followed by a NUL, and where each one starts, with its rank.
    // Nothing here allocates per name: listings run on several threads at start-up, and
    // every allocation takes the one heap's lock.
    struct SName {
        std::size_t at;
        std::size_t size;
        int rank;
    };
    std::string raw;
    std::vector<SName> names;
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            names.push_back({raw.size(), name.size(), rank_ ? rank_(name) : 0});
            raw.append(name);
            raw += '\0';
        }
    }
    ::close(fd);

    // Each name's folded form is worked out once rather than on every one of the n log n
    // comparisons.
    std::string folded = raw;
    for (char& c : folded) c = FoldAscii(c);
    const auto in = [](const std::string& text, const SName& name) {
        return std::string_view(text.data() + name.at, name.size);
    };
    std::sort(names.begin(), names.end(), [&](const SName& a, const SName& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        const int c = in(folded, a).compare(in(folded, b));
        return c != 0 ? c < 0 : in(raw, a) < in(raw, b);
    });
    std::string packed;
    packed.reserve(raw.size());
    for (const SName& name : names) {
        packed.append(in(raw, name));
        packed += '\0';
    }
    return packed;
}

bool CPosixFileSystem::ReadFile(const std::string& path, std::string& bytes) const
{
    const std::string real = Resolve(path);
    if (real.empty()) return false;
    // Without O_NONBLOCK opening a FIFO waits for a writer, for ever; only a regular file is
    // read (a device would never end).
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string data;
    // Room for the size it has now (a file that grows meanwhile is read to its end all the
    // same); a sparse file may claim far more than it will give, so the room is bounded.
    constexpr off_t kMostReserved = off_t{64} << 20;
    data.reserve(static_cast<std::size_t>(std::min(st.st_size, kMostReserved)));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    bytes.swap(data);
    return true;
}

bool CPosixFileSystem::WriteFileAtomic(const std::string& path, const std::string& bytes)
{
    return ReplaceFileAtomic(path, bytes, ESaveSync::FileAndFolder);
}

bool CPosixFileSystem::ReplaceFileAtomic(const std::string& path, const std::string& bytes,
                                         ESaveSync sync)
{
    std::string target = ResolvePath(path, true);
    if (target.empty() || target.back() == '/') return false;

    // Saving through a symbolic link replaces the file it points to, not the link.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* real = ::realpath(target.c_str(), nullptr);
            if (real != nullptr) {
                target = real;
                std::free(real);
            }
        }
        // A folder, FIFO or device is not ours to replace.
        if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
        // Bytes the file holds already are not written again: the folder stays as it was
        // (its case-blind index with it), and no disk is kept busy by a save that changes
        // nothing, as every rescan of the Incoming Directory would otherwise keep it.
        if (static_cast<std::uint64_t>(st.st_size) == bytes.size() && HoldsBytes(target, bytes))
            return true;
    }

    const std::string folder = DirectoryOf(target);
    const std::string name = target.substr(folder.size());
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + TemporaryName(name, ::getpid(), ++counter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (ok && ::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Without this a crash may undo the rename, which the caller said loses nothing.
    if (sync == ESaveSync::FileAndFolder) SyncDirectory(folder);
    return true;
}

bool CPosixFileSystem::WriteFileInPlace(const std::string& path, const std::string& bytes,
                                        bool append)
{
    return WriteInPlace(path, bytes, append, false);
}

bool CPosixFileSystem::AppendFileDurably(const std::string& path, const std::string& bytes)
{
    return WriteInPlace(path, bytes, true, true);
}

bool CPosixFileSystem::WriteInPlace(const std::string& path, const std::string& bytes, bool append,
                                    bool durable)
{
    const std::string target = ResolvePath(path, true);
    if (target.empty()) return false;
    // O_NONBLOCK: a FIFO without a reader fails at once instead of waiting; with a reader
    // it opens, and is refused with anything else that is not a regular file. The file is
    // truncated only once it is known to be one.
    const int flags =
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (append ? O_APPEND : 0);
    const int fd = ::open(target.c_str(), flags, 0666);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!append && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return false;
    }
    bool ok = WriteAll(fd, bytes) && (!durable || ::fsync(fd) == 0);
    if (::close(fd) != 0) ok = false;
    // The folder too: the file may be new, or the name may still point at it only through a
    // rename that a save left unsynced.
    if (ok && durable) SyncDirectory(DirectoryOf(target));
    return ok;
}

bool CPosixFileSystem::Rename(const std::string& from, const std::string& to)
{
    const std::string source = Resolve(from);
    if (source.empty()) return false;
    const std::string resolvedTarget = ResolvePath(to, true);
    if (resolvedTarget.empty()) return false;

    std::string target = resolvedTarget;
    struct stat src {};
    struct stat dst {};
    if (::lstat(source.c_str(), &src) != 0) return false;
    if (::lstat(resolvedTarget.c_str(), &dst) == 0) {
        // A new spelling of the same file (only the case changes) is a rename, not a clash.
        const bool sameFile = src.st_dev == dst.st_dev && src.st_ino == dst.st_ino;
        if (!sameFile) return false;
        const std::string normalized = Normalize(to);
        const std::size_t slash = normalized.find_last_of('/');
        target = DirectoryOf(resolvedTarget) +
                 (slash == std::string::npos ? normalized : normalized.substr(slash + 1));
        if (target == source) return true;
    }
    if (::rename(source.c_str(), target.c_str()) == 0) return true;
    if (errno != EXDEV || S_ISDIR(src.st_mode)) return false;

    // Across file systems a move is a copy followed by removing the original.
    std::string bytes;
    if (!ReadFile(source, bytes) || !WriteFileAtomic(target, bytes)) return false;
    if (::unlink(source.c_str()) != 0) {
        ::unlink(target.c_str());
        return false;
    }
    return true;
}

bool CPosixFileSystem::Remove(const std::string& path)
{
    const std::string real = Resolve(path);
    if (real.empty()) return false;
    return std::remove(real.c_str()) == 0;
}

bool CPosixFileSystem::CreateDirectory(const std::string& path)
{
    std::string target = ResolvePath(path, true);
    if (target.empty()) return false;
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    if (::mkdir(target.c_str(), 0777) == 0) return true;
    struct stat st {};
    return errno == EEXIST && ::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CPosixFileSystem::TemporaryName(const std::string& name, long pid, unsigned counter)
{
    return "." + name + "." + std::to_string(pid) + "." + std::to_string(counter) + ".tmp";
}

bool CPosixFileSystem::IsSpecialFile(const std::string& path) const
{
    const std::string real = Resolve(path);
    struct stat st {};
    return !real.empty() && ::stat(real.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
}

namespace {

// The process id in a temporary's name (".NAME.PID.COUNTER.tmp"), or 0 when the name is not
// one of ours.
long TemporaryOwner(const std::string& entry)
{
    constexpr const char* kSuffix = ".tmp";
    if (entry.size() < 8 || entry[0] != '.' || entry.compare(entry.size() - 4, 4, kSuffix) != 0)
        return 0;
    const std::string stem = entry.substr(0, entry.size() - 4);
    const std::size_t counterDot = stem.find_last_of('.');
    if (counterDot == std::string::npos || counterDot == 0) return 0;
    const std::size_t pidDot = stem.find_last_of('.', counterDot - 1);
    if (pidDot == std::string::npos || pidDot < 2) return 0;  // the name itself is not empty
    const auto digits = [&](std::size_t from, std::size_t to) {
        if (to <= from || to - from > 18) return false;
        for (std::size_t i = from; i < to; ++i)
            if (stem[i] < '0' || stem[i] > '9') return false;
        return true;
    };
    if (!digits(pidDot + 1, counterDot) || !digits(counterDot + 1, stem.size())) return 0;
    const long pid = std::strtol(stem.c_str() + pidDot + 1, nullptr, 10);
    return pid > 0 ? pid : 0;
}

}  // namespace

int CPosixFileSystem::RemoveStaleTemporaries(const std::string& folder)
{
    const std::string real = folder.empty() ? std::string(".") : Resolve(folder);
    if (real.empty()) return 0;
    DIR* dir = ::opendir(real.c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> stale;
    while (const dirent* ent = ::readdir(dir)) {
        const std::string entry = ent->d_name;
        const long pid = TemporaryOwner(entry);
        // A save of this process, or of one that still runs, may be under way.
        if (pid == 0 || pid == static_cast<long>(::getpid())) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const std::string path = JoinPath(real, entry);
        struct stat st {};
        // Only regular files of this user: nothing else is what a save of ours leaves.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        stale.push_back(path);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& path : stale) removed += ::unlink(path.c_str()) == 0 ? 1 : 0;
    return removed;
}
