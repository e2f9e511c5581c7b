// The user's own folders for the game's files, where the system names them (one file for each
// kind of system).
#pragma once

#include <string>

namespace drownlight {

enum class UserFolder {
    Settings,  // Windows: %APPDATA%\Drownlight (roams with the user)
    Data,      // Windows: %LOCALAPPDATA%\Drownlight (recordings stay on the machine)
};

// The system's own folder of that kind for the game, or empty where the system names none (on
// POSIX systems the XDG base folders serve, app/command_line.hpp).
std::string KnownUserFolder(UserFolder kind);
// That folder as the help text names it to the player.
const char* UserFolderHelpName(UserFolder kind);

// Whether the player may make files in `folder` now. On Windows the folder's rights decide,
// which only trying tells (a folder in Program Files has no read-only mark, yet takes no file
// from a program that is not elevated).
bool MayWriteIn(const std::string& folder);

}  // namespace drownlight
