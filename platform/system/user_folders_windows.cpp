// The known folders, from SHGetKnownFolderPath, in UTF-8.
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/system/paths.hpp"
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

}  // namespace drownlight
