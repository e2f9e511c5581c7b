// JSON for drownlight-sim's output, written the way Python's json.dumps writes it: ", " and ": "
// between items. Other tools read these lines, so their form does not change.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drownlight::scenario {

// An object's members in the order they are written.
using Members = std::vector<std::pair<std::string, std::string>>;

// A JSON string. Text that is not UTF-8 (a caption set to arbitrary bytes) is written with
// U+FFFD in place of each broken sequence, so that every line stays JSON.
std::string Str(std::string_view text);

std::string Num(long long value);
std::string Bool(bool value);
inline const std::string kNull = "null";

// An object of members already written, and an array of items already written.
std::string Obj(const Members& members);
std::string Arr(const std::vector<std::string>& items);

}  // namespace drownlight::scenario
