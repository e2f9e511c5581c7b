// An unnamed temporary file (one file for each kind of system): drownlight-sim keeps a
// scenario's commands in it between their check and their run. It leaves nothing behind, however
// the program ends.
#pragma once

#include <iostream>
#include <memory>

namespace drownlight {

// A fresh temporary file in the system's temporary folder, open for reading and writing bytes;
// nullptr when none can be made.
std::unique_ptr<std::iostream> OpenSpoolFile();

}  // namespace drownlight
