// The Windows branch. The temporary is opened (never through a link) sharing nothing but
// renaming, which keeps any other writer out until this one is done, and locked over its
// length with LockFileEx; it is written, flushed to the disk and, still held, moved over the
// file with MoveFileExW, replacing it and writing the move through before returning. Moving
// the file while it is held is what the shared renaming allows: closed first, another writer
// could empty it between the close and the move.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/system/replace_file.hpp"

namespace drownlight {

namespace {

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

// The temporary, opened empty and held; INVALID_HANDLE_VALUE (last error set) when the folder
// takes none. A link or a folder under the name is no file of ours: removed.
HANDLE OpenTemporary(const std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const HANDLE file =
            CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
                Sleep(10);  // another replacement is under way: it takes a few milliseconds
                continue;
            }
            SetLastError(error);
            return file;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(file, &info) &&
            (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
            CloseHandle(file);
            if (!DeleteFileW(temporary.c_str()) && !RemoveDirectoryW(temporary.c_str()))
                return INVALID_HANDLE_VALUE;
            continue;
        }
        OVERLAPPED whole{};
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                        MAXDWORD, &whole)) {
            CloseHandle(file);
            Sleep(10);
            continue;
        }
        if (SetEndOfFile(file)) return file;  // opened at its start: emptied
        const DWORD error = GetLastError();
        CloseHandle(file);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_BUSY);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

bool ReplaceFileWhole(const std::filesystem::path& path, const std::filesystem::path& temporary,
                      std::string_view bytes, std::string& error) {
    const HANDLE file = OpenTemporary(temporary);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason(GetLastError());
        return false;
    }
    bool saved = true;
    while (saved && !bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        saved = WriteFile(file, bytes.data(), chunk, &written, nullptr) && written > 0;
        bytes.remove_prefix(written);
    }
    saved = saved && FlushFileBuffers(file) &&
            MoveFileExW(temporary.c_str(), path.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    const DWORD code = GetLastError();
    // A failed temporary is removed while still held: it goes when it is closed.
    if (!saved) DeleteFileW(temporary.c_str());
    OVERLAPPED whole{};
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file);
    if (!saved) error = Reason(code);
    return saved;
}

}  // namespace drownlight
