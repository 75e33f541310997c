#include "platform/headless/trace_lines.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace keno {
namespace {

// The layout of JSON numbers that are not whole: fixed notation for 10^kMinExponent <= |v| <
// 10^kMaxExponent, else d.ddde+XX with at least two exponent digits.
constexpr int kMinExponent = -4;
constexpr int kMaxExponent = 15;

// A line built in place, to be added to the trace at once: a tone line is at most about 90
// characters, and the string it goes to grows by one append a line.
class LineText {
public:
    LineText& operator+=(char c) {
        *end_++ = c;
        return *this;
    }
    LineText& operator+=(std::string_view s) { return append(s); }
    LineText& append(std::string_view s) {
        std::memcpy(end_, s.data(), s.size());
        end_ += s.size();
        return *this;
    }
    LineText& append(std::size_t count, char c) {
        end_ = std::fill_n(end_, count, c);
        return *this;
    }
    void AddInteger(int64_t n) { end_ = std::to_chars(end_, text_.data() + text_.size(), n).ptr; }
    std::string_view View() const { return {text_.data(), static_cast<std::size_t>(end_ - text_.data())}; }

private:
    std::array<char, 128> text_;
    char* end_ = text_.data();
};

// Whole numbers that fit are integers, so the fixed layout always has a point inside.
void AppendNumber(LineText& out, double v) {
    if (v == std::floor(v) && std::abs(v) < 0x1p63) {
        out.AddInteger(static_cast<int64_t>(v));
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
        out.AddInteger(std::abs(exponent));
    }
}

// What follows the time in a tone line.
void AppendToneTail(LineText& line, int hz, double ticks) {
    line += ",\"tone\":";
    line.AddInteger(hz);
    line += ",\"ticks\":";
    AppendNumber(line, ticks);
    line += "}\n";
}

}  // namespace

void AppendToneLine(std::string& out, int64_t t_us, int hz, double ticks) {
    LineText line;
    line += "{\"t_us\":";
    line.AddInteger(t_us);
    AppendToneTail(line, hz, ticks);
    out += line.View();
}

void ToneLines::Append(std::string& out, int64_t t_us, int hz, double ticks) {
    const auto known = std::ranges::find_if(tails_, [&](const Tail& t) { return t.hz == hz && t.ticks == ticks; });
    Tail& tail = known != tails_.end() ? *known : tails_[next_++ % tails_.size()];
    if (known == tails_.end()) {
        LineText text;
        AppendToneTail(text, hz, ticks);
        tail = {hz, ticks, std::string(text.View())};
    }
    LineText line;
    line += "{\"t_us\":";
    line.AddInteger(t_us);
    line += tail.text;
    out += line.View();
}

void AppendBeepLine(std::string& out, int64_t t_us) {
    LineText line;
    line += "{\"t_us\":";
    line.AddInteger(t_us);
    line += ",\"beep\":true}\n";
    out += line.View();
}

void AppendInputLine(std::string& out, int64_t t_us, std::string_view line) {
    // The characters that JSON writes as they are.
    const bool plain = std::ranges::all_of(line, [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; });
    if (!plain) {
        out += nlohmann::ordered_json({{"t_us", t_us}, {"input", std::string(line)}}).dump();
        out += '\n';
        return;
    }
    LineText start;
    start += "{\"t_us\":";
    start.AddInteger(t_us);
    start += ",\"input\":\"";
    out += start.View();
    out += line;
    out += "\"}\n";
}

}  // namespace keno
