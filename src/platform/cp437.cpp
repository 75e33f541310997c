/*
 * Turns code page 437 bytes into UTF-8 through a lookup table.
 */
#include "platform/cp437.h"

namespace keno {

std::string Cp437ToUtf8(std::string_view text) {
    std::string out;
    for (unsigned char b : text) {
        // Byte 0 becomes a space, whatever the table holds for it.
        char32_t c = b == 0 ? U' ' : kCp437[b];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // For example, U+2588 becomes E2 96 88.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace keno
