// POSIX streams carry bytes as they are, and every program has the terminal it was started from.
#include "platform/system/standard_streams.hpp"

namespace drownlight {

void BinaryStandardStreams() {}

void AttachStandardStreams() {}

}  // namespace drownlight
