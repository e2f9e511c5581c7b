// A property every input must keep: when it does not, the fuzzer stops here with the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace drownlight {

inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}  // namespace drownlight
