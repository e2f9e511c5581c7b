// File names as the program holds them: UTF-8 text, whatever the system's own code page (on
// Windows a std::filesystem::path made from a plain string would read it in the old 8-bit code
// page, and a name such as "réglages Ω" would name another file).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace drownlight {

// The path a UTF-8 name stands for.
std::filesystem::path PathOf(std::string_view utf8);

// A path as UTF-8 text.
std::string TextOf(const std::filesystem::path& path);

}  // namespace drownlight
