// POSIX systems name no folders of their own: the XDG base folders serve.
#include "platform/system/user_folders.hpp"

#include <unistd.h>

namespace drownlight {

std::string KnownUserFolder(UserFolder) {
    return {};
}

const char* UserFolderHelpName(UserFolder kind) {
    return kind == UserFolder::Settings ? "$XDG_CONFIG_HOME/drownlight"
                                        : "$XDG_DATA_HOME/drownlight";
}

bool MayWriteIn(const std::string& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace drownlight
