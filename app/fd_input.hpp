// The scenario's input as a stream: a buffer over a file descriptor that throws when a read
// fails. The scenario reader tells a failed read from the end of the input by that throw, and
// not every C++ library throws by itself: libc++ (the browser build's) reports a failed read as
// the end of the file, so a folder given as the scenario would run as an empty scenario.
#pragma once

#include <streambuf>

namespace drownlight {

class FdInput : public std::streambuf {
  public:
    explicit FdInput(int fd) : fd_(fd) {}

  protected:
    int_type underflow() override;

  private:
    int fd_;
    char buffer_[64 * 1024];
};

}  // namespace drownlight
