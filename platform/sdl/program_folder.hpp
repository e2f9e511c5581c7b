// The folder the desktop program's file is in.
#pragma once

#include <string>

namespace drownlight {

// The folder of the running program file, links resolved, without a trailing separator; empty
// when the system does not tell.
std::string ProgramFolder();

}  // namespace drownlight
