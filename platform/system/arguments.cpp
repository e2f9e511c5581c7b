// POSIX: the arguments are the bytes the program was given.
#include "platform/system/arguments.hpp"

namespace drownlight {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace drownlight
