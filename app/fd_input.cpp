/*
 * Fills the stream's buffer from the descriptor, one read at a time, and retries reads cut short
 * by a signal. A read of zero bytes is the end of the input; a failed read throws.
 */
#include "app/fd_input.hpp"

#include <unistd.h>

#include <cerrno>
#include <ios>

namespace drownlight {

FdInput::int_type FdInput::underflow() {
    for (;;) {
        const auto n = ::read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::ios_base::failure("cannot read the input");
        if (n == 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(buffer_[0]);
    }
}

}  // namespace drownlight
