// Standard error is for the game's own messages: the libraries under SDL are told to keep
// theirs to themselves where they allow it.
#pragma once

namespace drownlight {

// Call before SDL starts its subsystems: ALSA (loaded by SDL at run time) reports a machine
// without a sound card in eight lines as SDL looks for one; SDL's own log keeps to critical
// messages.
void QuietLibraries();

}  // namespace drownlight
