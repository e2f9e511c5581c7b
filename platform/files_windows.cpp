// The Windows branch of the file helpers (files.cpp is the POSIX one). Names are UTF-8 text,
// turned into wide paths by PathOf. Where POSIX marks a file in use with flock, this branch
// holds an exclusive LockFileEx lock on one byte far past any end of file (the mark, which never
// stands in the way of reading or writing the file itself): a temporary under way and an open
// AppendFile hold it, and whoever finds a file under a temporary's name, or wants to remove a
// kept file, tries the mark first. Files are opened sharing deletion, so that MoveFileExW can
// put a temporary that is still held in its place (replacing, written through), never through a
// link (the link itself is replaced).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/files.hpp"
#include "platform/paths.hpp"

namespace drownlight::files {

namespace {

namespace fs = std::filesystem;

constexpr int kLockAttempts = 100;
constexpr DWORD kLockPauseMs = 10;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string Reason(DWORD code) {
    char text[256] = {};
    const DWORD n =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    std::string reason(text, n);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(code) : reason;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(PathOf(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The mark: one byte at the far end of the range a file can have.
bool Mark(HANDLE file) {
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFEu;
    at.OffsetHigh = 0x7FFFFFFFu;
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

// Removes the file behind the handle when the handle closes.
bool RemoveOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO remove{};
    remove.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
}

// Opens what lies under a name to look at its mark (never through a link, a folder too).
HANDLE OpenToMark(const std::string& path) {
    return CreateFileW(PathOf(path).c_str(), GENERIC_READ | DELETE, kShareAll, nullptr,
                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> data, std::string& error) {
    while (!data.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        if (!WriteFile(file, data.data(), chunk, &written, nullptr) || written == 0) {
            error = Reason(GetLastError());
            return false;
        }
        data = data.subspan(written);
    }
    return true;
}

// The destination's temporary, made afresh and marked. What lies under the name already is a
// save under way (its mark is held: waited for) or the leftover of one cut short, or something
// that is no file of ours: removed either way. INVALID_HANDLE_VALUE with the reason when the
// folder takes no file.
HANDLE OpenTemporary(const std::string& temporary, std::string& error) {
    const fs::path name = PathOf(temporary);
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const HANDLE file = CreateFileW(
            name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
            CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            if (Mark(file)) return file;
            CloseHandle(file);
            continue;
        }
        const DWORD code = GetLastError();
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED) {
            Sleep(kLockPauseMs);  // being written, or on its way out
            continue;
        }
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            error = Reason(code);
            return INVALID_HANDLE_VALUE;
        }
        const HANDLE old = OpenToMark(temporary);
        if (old == INVALID_HANDLE_VALUE) {
            Sleep(kLockPauseMs);
            continue;
        }
        const bool leftover = Mark(old);
        const bool removed = leftover && RemoveOnClose(old);
        const DWORD why = GetLastError();
        CloseHandle(old);
        if (!leftover) {
            Sleep(kLockPauseMs);  // another save is writing it
        } else if (!removed) {
            error = Reason(why);  // a folder with something in it, say
            return INVALID_HANDLE_VALUE;
        }
    }
    error = "another program keeps " + temporary + " busy";
    return INVALID_HANDLE_VALUE;
}

// The temporary, written and moved over `path` while still held; the handle stays open (and
// marked) when `keep` is given.
bool PutInPlace(const std::string& path, std::span<const std::uint8_t> bytes, bool sync,
                HANDLE* keep, std::string& error) {
    if (IsFolder(path)) {
        error = "it is a folder";
        return false;
    }
    const std::string temporary = TemporaryOf(path);
    const HANDLE file = OpenTemporary(temporary, error);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, bytes, error);
    if (ok && sync && !FlushFileBuffers(file)) {
        error = Reason(GetLastError());
        ok = false;
    }
    if (ok && !MoveFileExW(PathOf(temporary).c_str(), PathOf(path).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = Reason(GetLastError());
        ok = false;
    }
    if (!ok) {
        RemoveOnClose(file);
        CloseHandle(file);
        return false;
    }
    if (keep) {
        *keep = file;
    } else {
        CloseHandle(file);
    }
    return true;
}

HANDLE OpenToRead(const std::string& path, std::string& error) {
    if (IsFolder(path)) {
        error = "it is a folder";
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE file = CreateFileW(PathOf(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason(GetLastError());
        return file;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        error = "it is not a plain file";
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// Up to `limit` bytes, and one more to tell a file longer than the limit.
bool ReadUpTo(HANDLE file, std::size_t limit, std::vector<std::uint8_t>& bytes,
              std::string& error) {
    bytes.clear();
    std::uint8_t chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &n, nullptr)) {
            error = Reason(GetLastError());
            return false;
        }
        if (n == 0) return true;
        const std::size_t room = limit + 1 - bytes.size();
        bytes.insert(bytes.end(), chunk, chunk + std::min<std::size_t>(room, n));
        if (bytes.size() > limit) return true;
    }
}

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

int DescriptorOf(HANDLE file) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

}  // namespace

std::string TemporaryOf(const std::string& path) {
    return path + ".tmp";
}

std::optional<std::string> ReadBeginning(const std::string& path, std::size_t limit) {
    std::string error;
    const HANDLE file = OpenToRead(path, error);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    const bool read = ReadUpTo(file, limit, bytes, error);
    CloseHandle(file);
    if (!read) return std::nullopt;
    bytes.resize(std::min(bytes.size(), limit));
    return std::string(bytes.begin(), bytes.end());
}

bool ReadWhole(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
               std::string& error) {
    const HANDLE file = OpenToRead(path, error);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool read = ReadUpTo(file, limit, bytes, error);
    CloseHandle(file);
    if (read && bytes.size() > limit) {
        error = "too large";
        return false;
    }
    return read;
}

void MakeWritable(const std::string& path) {
    // The read-only mark of a plain file; a link is left alone.
    const fs::path name = PathOf(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        !(attributes & FILE_ATTRIBUTE_READONLY))
        return;
    SetFileAttributesW(name.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

bool MakeFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(PathOf(folder), ec);
    if (!ec && fs::is_directory(PathOf(folder), ec)) return true;
    error = ec ? ec.message() : "it is not a folder";
    return false;
}

bool CanWrite(const std::string& path, std::string& error) {
    if (IsFolder(path)) {
        error = "it is a folder";
        return false;
    }
    const HANDLE file = OpenTemporary(TemporaryOf(path), error);
    if (file == INVALID_HANDLE_VALUE) return false;
    RemoveOnClose(file);
    CloseHandle(file);
    return true;
}

bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string& error) {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    return PutInPlace(path, data, true, nullptr, error);
}

std::vector<std::string> PlainFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(PathOf(folder), ec)) {
        std::error_code kind;
        if (fs::is_regular_file(entry.symlink_status(kind)))
            names.push_back(TextOf(entry.path().filename()));
    }
    return names;
}

bool RemoveUnlessInUse(const std::string& path) {
    const HANDLE file = OpenToMark(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool plain = GetFileInformationByHandle(file, &info) &&
                       !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    const bool removed = plain && Mark(file) && RemoveOnClose(file);
    CloseHandle(file);
    return removed;
}

AppendFile::~AppendFile() {
    Close();
}

bool AppendFile::Create(const std::string& path, std::string& error) {
    Close();
    const HANDLE file = CreateFileW(PathOf(path).c_str(), GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason(GetLastError());
        return false;
    }
    Mark(file);  // marks it in use; nobody else can hold a new file yet
    fd_ = DescriptorOf(file);
    if (fd_ < 0) error = "cannot keep the file open";
    return fd_ >= 0;
}

bool AppendFile::Replace(const std::string& path, std::span<const std::uint8_t> first,
                         std::string& error) {
    Close();
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!PutInPlace(path, first, false, &file, error)) return false;
    fd_ = DescriptorOf(file);
    if (fd_ < 0) error = "cannot keep the file open";
    return fd_ >= 0;
}

bool AppendFile::Append(std::span<const std::uint8_t> bytes, std::string& error) {
    if (fd_ < 0) {
        error = Reason(ERROR_INVALID_HANDLE);
        return false;
    }
    return WriteAll(HandleOf(fd_), bytes, error);
}

bool AppendFile::Sync(std::string& error) {
    if (fd_ < 0) return true;
    if (!FlushFileBuffers(HandleOf(fd_))) {
        error = Reason(GetLastError());
        return false;
    }
    folder_.clear();  // the move into place was written through
    return true;
}

void AppendFile::Close() {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
}

}  // namespace drownlight::files
