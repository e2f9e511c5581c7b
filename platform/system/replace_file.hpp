// Files replaced whole, in one step (one file for each kind of system): the new bytes go to a
// temporary beside the file, reach the disk and take the file's place, so a full disk or an end
// of the program half way leaves the old file whole. The temporary is held by one writer at a
// time, so two programs replacing one file at once never mix their bytes, and a temporary left
// by a replacement cut short is taken over by the next.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace drownlight {

// Replaces `path` with `bytes` through `temporary` (in the same folder). False with the reason
// in words, `path` as it was and no temporary left.
bool ReplaceFileWhole(const std::filesystem::path& path, const std::filesystem::path& temporary,
                      std::string_view bytes, std::string& error);

}  // namespace drownlight
