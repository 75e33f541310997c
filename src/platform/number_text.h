#pragma once
// Numbers as text: reading them as line input and the file reader both do, and hex digits.
#include <cstdint>
#include <optional>
#include <string_view>

namespace keno {

// Hex digits as the game's files and messages write them.
inline constexpr char kHexDigits[] = "0123456789abcdef";

struct NumberPrefix {
    double value = 0;
    std::size_t length = 0;  // characters taken; 0 when the text starts with no number
};

// The longest number at the start of `text`: optional sign, digits with an optional point,
// an optional exponent (E or D).
NumberPrefix ParseNumberPrefix(std::string_view text);

// Rounds to the nearest integer, an exact half to the even one; empty when the result does
// not fit in a signed 16-bit integer.
std::optional<int16_t> RoundToInt16(double value);

enum class NumberLine { Ok, NotANumber, Overflow };

// One line of number entry: blank gives 0; anything but one number is NotANumber.
NumberLine ParseNumberLine(std::string_view line, int16_t& value);

}  // namespace keno
