// Starting SDL's video on the display the system offers (one file for each kind of system).
#pragma once

#include <string>

namespace drownlight {

// Starts SDL's video subsystem; false with the reason when no display can be had.
bool StartVideo(std::string& error);

}  // namespace drownlight
