#include "platform/host/escaped.h"

#include "platform/number_text.h"

namespace keno {

// Departure: a bad line is echoed escaped and cut short, never raw: a line may be a
// megabyte long or hold NUL and control bytes.
std::string Escaped(std::string_view text) {
    constexpr std::size_t kShown = 80;
    std::string out;
    for (const char c : text) {
        if (out.size() >= kShown) return out + "...";
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += c;
        } else if ((byte >= 0x20 && byte < 0x7F)) {
            out += c;
        } else {
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 15];
        }
    }
    return out;
}

}  // namespace keno
