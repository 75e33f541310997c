#include "platform/headless/trace_lines.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace keno {
namespace {

// The layout of JSON numbers that are not whole: fixed notation for 10^kMinExponent <= |v| <
// 10^kMaxExponent, else d.ddde+XX with at least two exponent digits.
constexpr int kMinExponent = -4;
constexpr int kMaxExponent = 15;

void AppendInteger(std::string& out, int64_t n) {
    std::array<char, 24> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), n).ptr;
    out.append(text.data(), end);
}

// Whole numbers that fit are integers, so the fixed layout always has a point inside.
void AppendNumber(std::string& out, double v) {
    if (v == std::floor(v) && std::abs(v) < 0x1p63) {
        AppendInteger(out, static_cast<int64_t>(v));
        return;
    }
    if (v < 0) {
        out += '-';
        v = -v;
    }
    // The shortest digits as d.ddde±X, taken apart into the digits and the place of the point.
    std::array<char, 32> text{};
    const char* end = std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::scientific).ptr;
    const std::string_view scientific(text.data(), static_cast<std::size_t>(end - text.data()));
    const std::size_t e = scientific.find('e');
    std::array<char, 20> digit_text{};
    digit_text[0] = scientific[0];
    const std::string_view after_point = e > 2 ? scientific.substr(2, e - 2) : std::string_view();
    after_point.copy(digit_text.data() + 1, after_point.size());
    const std::string_view digits(digit_text.data(), after_point.size() + 1);
    int exponent = 0;
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), end, exponent);
    const int n = exponent + 1;  // digits before the point
    if (0 < n && n <= kMaxExponent) {
        out.append(digits.substr(0, static_cast<std::size_t>(n)));
        out += '.';
        out.append(digits.substr(static_cast<std::size_t>(n)));
    } else if (kMinExponent < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out.append(digits);
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits.substr(1));
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        if (std::abs(exponent) < 10) out += '0';
        AppendInteger(out, std::abs(exponent));
    }
}

}  // namespace

void AppendToneLine(std::string& out, int64_t t_us, int hz, double ticks) {
    out += "{\"t_us\":";
    AppendInteger(out, t_us);
    out += ",\"tone\":";
    AppendInteger(out, hz);
    out += ",\"ticks\":";
    AppendNumber(out, ticks);
    out += "}\n";
}

void AppendBeepLine(std::string& out, int64_t t_us) {
    out += "{\"t_us\":";
    AppendInteger(out, t_us);
    out += ",\"beep\":true}\n";
}

}  // namespace keno
