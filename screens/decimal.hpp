// Decimal numbers as CFG.INI and scenario files write them. Emscripten's C++ library has no
// floating-point std::from_chars, so both the desktop and the browser builds read them here.
#pragma once

#include <optional>
#include <string_view>

namespace drownlight {

// The whole text as a decimal number: an optional minus, digits with an optional point (at
// least one digit), an optional exponent (e or E, an optional sign, digits). Rounded to the
// nearest double. Nothing for anything else: blanks, a plus sign, hexadecimal, "inf" and "nan",
// and a number too large for a double or too small to tell from zero.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace drownlight
