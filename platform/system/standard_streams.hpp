// The standard streams where systems differ (one file for each kind of system).
#pragma once

namespace drownlight {

// Standard input and output carry bytes unchanged: on Windows they would otherwise turn line
// ends into CR LF on the way out and back on the way in.
void BinaryStandardStreams();

// A windowed program started from a console writes its help and its errors there: on Windows it
// is given no console of its own. Streams already sent somewhere (to a file, a pipe) stay.
void AttachStandardStreams();

}  // namespace drownlight
