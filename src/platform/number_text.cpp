/*
 * Turns typed text into 16-bit integers in two steps: a scan finds how far a number reaches and
 * converts that part, then the result is rounded and checked for range. A line is accepted only if
 * the scan covers it all between its outer blanks.
 */
#include "platform/number_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace keno {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t Digits(std::string_view t, std::size_t i) {
    while (i < t.size() && IsDigit(t[i])) ++i;
    return i;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

NumberPrefix ParseNumberPrefix(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t int_start = i;
    i = Digits(t, i);
    std::size_t mantissa_digits = i - int_start;
    if (i < t.size() && t[i] == '.') {
        const std::size_t frac_end = Digits(t, i + 1);
        mantissa_digits += frac_end - (i + 1);
        i = frac_end;
    }
    // A lone sign or point has no digits and counts as no number, while "5." and ".5" pass.
    if (mantissa_digits == 0) return {};
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const std::size_t exp_end = Digits(t, j);
        // An exponent without digits is left out: "5E+" takes one character.
        if (exp_end > j) i = exp_end;
    }
    std::string text(t.substr(0, i));
    // strtod knows no D exponent, so "1D3" is read as "1E3", 1000.
    for (char& c : text)
        if (c == 'D' || c == 'd') c = 'E';
    return {std::strtod(text.c_str(), nullptr), i};
}

std::optional<int16_t> RoundToInt16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // Rounding comes before the range check: -32768.5 becomes -32768 and fits, 32767.5 becomes
    // 32768 and does not.
    const double rounded = std::nearbyint(value);  // the default mode rounds halves to even
    if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
    return static_cast<int16_t>(rounded);
}

NumberLine ParseNumberLine(std::string_view line, int16_t& value) {
    std::size_t start = 0, end = line.size();
    while (start < end && IsBlank(line[start])) ++start;
    while (end > start && IsBlank(line[end - 1])) --end;
    const std::string_view body = line.substr(start, end - start);
    if (body.empty()) {
        value = 0;
        return NumberLine::Ok;
    }
    const NumberPrefix number = ParseNumberPrefix(body);
    // On this return and on Overflow, value keeps what it held.
    if (number.length != body.size()) return NumberLine::NotANumber;
    const std::optional<int16_t> rounded = RoundToInt16(number.value);
    if (!rounded) return NumberLine::Overflow;
    value = *rounded;
    return NumberLine::Ok;
}

}  // namespace keno
