// The command line's arguments as UTF-8 text (one file for each kind of system).
#pragma once

#include <string>
#include <vector>

namespace drownlight {

// The arguments after the program's name. On Windows they are read again from the wide command
// line, as main() is handed them in the old 8-bit code page.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace drownlight
