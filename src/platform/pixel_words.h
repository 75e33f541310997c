#pragma once
// Pixels eight at a time, for the fill and the fill cache: a word holds eight colour indices,
// the first pixel in its lowest byte, and a test of all eight bytes at once finds the pixels of
// a colour. Plain C++, so that every build (the web's too) takes the same path.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace keno {

inline constexpr uint64_t kOnes = 0x0101010101010101;
inline constexpr uint64_t kHighBits = 0x8080808080808080;
inline constexpr uint64_t kLowBits = 0x7f7f7f7f7f7f7f7f;
inline constexpr int kWord = 8;

inline uint64_t LoadWord(const uint8_t* p) {
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        for (int i = kWord - 1; i >= 0; --i) v = v << 8 | p[i];
    }
    return v;
}

inline void StoreWord(uint8_t* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (int i = 0; i < kWord; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
    }
}

// The high bit of every byte of `v` that is 0, and nothing else (no borrow runs between bytes).
inline uint64_t ZeroBytes(uint64_t v) { return ~(((v & kLowBits) + kLowBits) | v | kLowBits); }

// Colours `n` pixels from `p`. A fill's runs are mostly short (a slot's rows are a dozen
// pixels, a cell's some forty), where a few overlapping stores cost less than a call to memset.
inline void PaintRun(uint8_t* p, std::size_t n, uint8_t color) {
    const uint64_t word = kOnes * color;  // the same in either byte order
    if (n > 32) {
        std::memset(p, color, n);
    } else if (n >= 8) {
        std::memcpy(p, &word, 8);
        std::memcpy(p + n - 8, &word, 8);
        if (n > 16) {
            std::memcpy(p + 8, &word, 8);
            std::memcpy(p + n - 16, &word, 8);
        }
    } else if (n >= 4) {
        std::memcpy(p, &word, 4);
        std::memcpy(p + n - 4, &word, 4);
    } else if (n > 0) {
        p[0] = color;
        p[n / 2] = color;
        p[n - 1] = color;
    }
}

}  // namespace keno
