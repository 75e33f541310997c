#include "platform/record/recording_words.h"

#include <algorithm>
#include <charconv>

namespace keno {

std::string HexBytes(std::string_view bytes) {
    std::string hex(2 * bytes.size(), '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A byte below 16 keeps its leading '0'.
        std::to_chars(hex.data() + 2 * i + (byte < 16), hex.data() + 2 * i + 2, byte, 16);
    }
    return hex;
}

// The writer writes lower-case digits only; from_chars would take upper-case ones too.
std::optional<std::string> BytesFromHex(std::string_view hex) {
    if (hex.size() % 2 != 0 || std::any_of(hex.begin(), hex.end(), [](char c) { return c >= 'A' && c <= 'F'; }))
        return std::nullopt;
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char byte = 0;
        const char* pair = hex.data() + 2 * i;
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return std::nullopt;
        bytes[i] = static_cast<char>(byte);
    }
    return bytes;
}

}  // namespace keno
