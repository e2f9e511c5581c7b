// The POSIX branch: the temporary opened without following links, locked with flock, synced,
// and renamed while still locked; then the folder synced, so the new name lasts.
#include "platform/system/replace_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace drownlight {

namespace {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The temporary, opened empty and locked; -1 (errno set) when the folder takes none. A file
// that was renamed into place while this one waited for its lock is not the temporary any more,
// and the name is opened again. It is emptied only once it is held.
int OpenTemporary(const std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Never through a link, and never waiting on a pipe someone left under that name.
        const int fd = ::open(temporary.c_str(),
                              O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Only a regular file of ours belongs under that name: anything else is removed.
            if ((errno == ELOOP || errno == ENXIO) && ::unlink(temporary.c_str()) == 0) continue;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK) {
                errno = error;
                return -1;
            }
            ::usleep(10000);  // another replacement is under way: it takes a few milliseconds
            continue;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::lstat(temporary.c_str(), &named) != 0 ||
            opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
            ::close(fd);  // renamed or removed while this one waited
            continue;
        }
        const bool regular = S_ISREG(opened.st_mode);
        if (regular && ::ftruncate(fd, 0) == 0) return fd;
        ::close(fd);
        if (regular || ::unlink(temporary.c_str()) != 0) return -1;
    }
    errno = EBUSY;
    return -1;
}

}  // namespace

bool ReplaceFileWhole(const std::filesystem::path& path, const std::filesystem::path& temporary,
                      std::string_view bytes, std::string& error) {
    const int fd = OpenTemporary(temporary);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool saved = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Renamed (or removed) while still locked, so that no other writer empties it in between.
    saved = saved && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!saved) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
    }
    ::close(fd);
    if (!saved) return false;
    const std::filesystem::path parent = path.parent_path();
    const int dir =
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace drownlight
