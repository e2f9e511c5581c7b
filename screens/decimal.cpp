#include "screens/decimal.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace drownlight {

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Skips a run of digits from `at`; returns how many there were.
std::size_t Digits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at - start;
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
    // The form is checked here; strtod, which rounds correctly, then converts. The program never
    // leaves the C locale, so the point is '.'.
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    std::size_t mantissa = Digits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += Digits(text, at);
    }
    if (mantissa == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (Digits(text, at) == 0) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    // Out of range as from_chars has it: too large for a double, or so small that it reads as
    // zero. The tiny values a double still holds (below its normal range) are kept.
    if (errno == ERANGE && (value == 0.0 || std::isinf(value))) return std::nullopt;
    return value;
}

}  // namespace drownlight
