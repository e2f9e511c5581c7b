// The known folders, from SHGetKnownFolderPath, in UTF-8.
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/paths.hpp"
#include "platform/system/user_folders.hpp"

namespace drownlight {

std::string KnownUserFolder(UserFolder kind) {
    PWSTR base = nullptr;
    const KNOWNFOLDERID& id =
        kind == UserFolder::Settings ? FOLDERID_RoamingAppData : FOLDERID_LocalAppData;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &base)) && base)
        folder = TextOf(std::filesystem::path(base) / L"Drownlight");
    CoTaskMemFree(base);
    return folder;
}

const char* UserFolderHelpName(UserFolder kind) {
    return kind == UserFolder::Settings ? "%APPDATA%\\Drownlight" : "%LOCALAPPDATA%\\Drownlight";
}

bool MayWriteIn(const std::string& folder) {
    // A file of our own, made afresh and gone when closed.
    const std::filesystem::path probe =
        PathOf(folder) / (L".drownlight-" + std::to_wstring(GetCurrentProcessId()) + L".probe");
    const HANDLE file = CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    return true;
}

}  // namespace drownlight
