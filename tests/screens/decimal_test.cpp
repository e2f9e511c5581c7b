/*
 * Checks ParseDecimal, the screens' reader of decimal text, three ways: a table of accepted forms
 * with their exact values and signs, a list of strings it must refuse, and hard-to-round inputs
 * whose results must match std::from_chars bit for bit.
 */
#include "screens/decimal.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace drownlight {
namespace {

// The sign bit is checked apart from the value because EXPECT_EQ holds -0.0 equal to 0.0, so only
// the signbit line tells "-0" from "0". "0e-400" is accepted as zero while "1e-400" is refused
// below: a zero mantissa never underflows.
TEST(DecimalTest, ReadsTheDecimalForms) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0.0},       {"-0", -0.0},    {"1", 1.0},      {"01", 1.0},
        {"1.", 1.0},      {".5", 0.5},     {"-.5", -0.5},   {"1.0", 1.0},
        {"0.999", 0.999}, {"1e0", 1.0},    {"1E+2", 100.0}, {"25e-1", 2.5},
        {"-3.25", -3.25}, {"0e-400", 0.0}, {"0.1", 0.1},    {"123456789", 123456789.0},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = ParseDecimal(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
        EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.text;
    }
}

// Refused: bare signs and points, a leading plus, surrounding spaces, exponents without digits,
// hex, the inf and nan words, a comma, and values whose magnitude leaves the double range (1e999
// overflows, 1e-400 falls below the smallest subnormal).
TEST(DecimalTest, RefusesEverythingElse) {
    for (const char* text :
         {"",    "-",     ".",      "-.",     "+1",      " 1",   "1 ",  "1e",
          "1e+", "e5",    "1.2.3",  "0x10",   "inf",     "-inf", "nan", "infinity",
          "1,5", "1e999", "-1e999", "1e-400", "-1e-400", "1d",   "١"})
        EXPECT_FALSE(ParseDecimal(text).has_value()) << text;
}

// The reader must round exactly as the desktop's std::from_chars does, or scenario draws and
// their games would differ between builds.
TEST(DecimalTest, RoundsAsFromCharsDoes) {
    // Subnormals, the largest finite double, more digits than a double holds and strings close to
    // rounding boundaries, where a reader with its own rounding would drift from from_chars by one
    // unit.
    const char* texts[] = {"0.1",
                           "0.30000000000000004",
                           "0.99999999999999994",
                           "0.99999999999999995",
                           "2.2250738585072011e-308",
                           "4.9e-324",
                           "1e-310",
                           "1.7976931348623157e308",
                           "0.12345678901234567890123456789",
                           "9007199254740993",
                           "0.6180339887498948482"};
    for (const char* text : texts) {
        double expected = 0;
        std::from_chars(text, text + std::strlen(text), expected);
        const std::optional<double> value = ParseDecimal(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(*value, expected) << text;
    }
}

}  // namespace
}  // namespace drownlight
