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

}  // namespace drownlight
