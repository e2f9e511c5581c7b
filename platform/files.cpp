// The POSIX branch of the file helpers (Linux, and the browser's file system under Emscripten).
#include "platform/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace drownlight::files {

namespace {

namespace fs = std::filesystem;

// A save under way in another copy of the game takes a few milliseconds; one that holds its
// temporary for longer than this is not waited for.
constexpr int kLockAttempts = 100;
constexpr useconds_t kLockPauseUs = 10000;

std::string Reason(int error) {
    return std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool SameFile(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool WriteAll(int fd, std::span<const std::uint8_t> data, std::string& error) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Reason(n < 0 ? errno : ENOSPC);
            return false;
        }
        data = data.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// The destination's temporary, made afresh (never through a link, never a file someone else
// made there) and locked, so that two copies of the game saving one destination at once never
// share it. What lies under the name already is a save under way (waited for) or the leftover
// of one cut short, or something that is no file of ours: removed either way. -1 with the
// reason when the folder takes no file.
int OpenTemporary(const std::string& temporary, std::string& error) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Locked, and still under the name: another save may have taken the name away
            // between the two.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, temporary)) return fd;
            ::close(fd);
            continue;
        }
        if (errno != EEXIST) {
            error = Reason(errno);
            return -1;
        }
        // Never waiting on a pipe, never through a link: a link is removed as it is.
        const int old = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (old < 0) {
            if (errno == ELOOP || errno == EACCES || errno == ENXIO) ::unlink(temporary.c_str());
            continue;  // removed, or gone meanwhile
        }
        if (::flock(old, LOCK_EX | LOCK_NB) != 0) {
            ::close(old);
            ::usleep(kLockPauseUs);  // another save is writing it
            continue;
        }
        if (SameFile(old, temporary) && ::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
            error = Reason(errno);  // a folder under that name, say
            ::close(old);
            return -1;
        }
        ::close(old);
    }
    error = "another program keeps " + temporary + " busy";
    return -1;
}

// Removes the temporary if it is still this one (the lock is ours).
void DropTemporary(int fd, const std::string& temporary) {
    if (SameFile(fd, temporary)) ::unlink(temporary.c_str());
    ::close(fd);
}

void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// The temporary of a destination that can take a file's place (not a folder); -1 with the
// reason.
int OpenTemporaryOf(const std::string& path, std::string& error) {
    struct stat target {};
    if (::lstat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
        error = "it is a folder";
        return -1;
    }
    return OpenTemporary(TemporaryOf(path), error);
}

// The temporary, written and renamed over `path`; its descriptor stays open (and locked) when
// `keep` is given.
bool PutInPlace(const std::string& path, std::span<const std::uint8_t> bytes, bool sync, int* keep,
                std::string& error) {
    const std::string temporary = TemporaryOf(path);
    const int fd = OpenTemporaryOf(path, error);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes, error);
    if (ok && sync && ::fsync(fd) != 0) {
        error = Reason(errno);
        ok = false;
    }
    // Renamed while still locked, so that no other save takes it over in between.
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason(errno);
        ok = false;
    }
    if (!ok) {
        DropTemporary(fd, temporary);
        return false;
    }
    if (sync) SyncFolder(FolderOf(path));
    if (keep) {
        *keep = fd;
    } else {
        ::close(fd);
    }
    return true;
}

int OpenToRead(const std::string& path, std::string& error) {
    // Never waiting on a pipe: it is refused below as not a plain file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Reason(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a plain file";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Up to `limit` bytes, and one more to tell a file longer than the limit.
bool ReadUpTo(int fd, std::size_t limit, std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason(errno);
            return false;
        }
        if (n == 0) return true;
        const std::size_t room = limit + 1 - bytes.size();
        bytes.insert(bytes.end(), chunk, chunk + std::min(room, static_cast<std::size_t>(n)));
        if (bytes.size() > limit) return true;
    }
}

}  // namespace

std::string TemporaryOf(const std::string& path) {
    return path + ".tmp";
}

std::optional<std::string> ReadBeginning(const std::string& path, std::size_t limit) {
    std::string error;
    const int fd = OpenToRead(path, error);
    if (fd < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    const bool read = ReadUpTo(fd, limit, bytes, error);
    ::close(fd);
    if (!read) return std::nullopt;
    bytes.resize(std::min(bytes.size(), limit));
    return std::string(bytes.begin(), bytes.end());
}

bool ReadWhole(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
               std::string& error) {
    const int fd = OpenToRead(path, error);
    if (fd < 0) return false;
    const bool read = ReadUpTo(fd, limit, bytes, error);
    ::close(fd);
    if (read && bytes.size() > limit) {
        error = "too large";
        return false;
    }
    return read;
}

void MakeWritable(const std::string& path) {
    // Opened as the name itself, never through a link; a file that cannot even be read is
    // replaced by the next save all the same.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0)
        ::fchmod(fd, (info.st_mode & 07777) | S_IWUSR);
    ::close(fd);
}

bool MakeFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec)) return true;
    error = ec ? ec.message() : "it is not a folder";
    return false;
}

bool CanWrite(const std::string& path, std::string& error) {
    const int fd = OpenTemporaryOf(path, error);
    if (fd < 0) return false;
    DropTemporary(fd, TemporaryOf(path));
    return true;
}

bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string& error) {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    return PutInPlace(path, data, true, nullptr, error);
}

std::vector<std::string> PlainFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

bool RemoveUnlessInUse(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path))
        removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

AppendFile::~AppendFile() {
    Close();
}

bool AppendFile::Create(const std::string& path, std::string& error) {
    Close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Reason(errno);
        return false;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);  // marks it in use; nobody else can hold a new file yet
    fd_ = fd;
    folder_ = FolderOf(path);
    return true;
}

bool AppendFile::Replace(const std::string& path, std::span<const std::uint8_t> first,
                         std::string& error) {
    Close();
    if (!PutInPlace(path, first, false, &fd_, error)) return false;
    folder_ = FolderOf(path);
    return true;
}

bool AppendFile::Append(std::span<const std::uint8_t> bytes, std::string& error) {
    if (fd_ < 0) {
        error = Reason(EBADF);
        return false;
    }
    return WriteAll(fd_, bytes, error);
}

bool AppendFile::Sync(std::string& error) {
    if (fd_ < 0) return true;
    if (::fsync(fd_) != 0) {
        error = Reason(errno);
        return false;
    }
    if (!folder_.empty()) SyncFolder(folder_);
    folder_.clear();
    return true;
}

void AppendFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace drownlight::files
