// POSIX systems name no folders of their own: the XDG base folders serve.
#include "platform/system/user_folders.hpp"

namespace drownlight {

std::string KnownUserFolder(UserFolder) {
    return {};
}

}  // namespace drownlight
