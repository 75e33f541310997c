#include "platform/host/deflate.h"

#include <algorithm>
#include <array>

namespace keno {
namespace {

// Deflate's window and its shortest and longest match; the first three bytes of a match are
// hashed to this many bits to find earlier places that start alike.
constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
// Candidates looked at for each match: enough for a screenshot's repeats, and a bound on the
// work for any input.
constexpr int kMaxChain = 64;

// Deflate's length symbols 257 to 285 and distance symbols 0 to 29: the first length or
// distance of each, and how many extra bits follow it.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int kEndOfBlock = 256;

constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

uint32_t Adler32(std::span<const uint8_t> bytes) {
    uint32_t a = 1, b = 0;
    // 5552 bytes is the most that can be summed before b could pass 2^32.
    for (std::size_t start = 0; start < bytes.size(); start += 5552) {
        const std::size_t end = std::min(bytes.size(), start + 5552);
        for (std::size_t i = start; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

// Deflate's bits go least significant first; its Huffman codes most significant first.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

    void Bits(uint32_t value, int count) {
        buffer_ |= uint64_t{value} << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }

    void Code(uint32_t code, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= (code >> i & 1) << (length - 1 - i);
        Bits(reversed, length);
    }

    // Up to the next whole byte with zero bits.
    void Finish() {
        if (filled_ > 0) Bits(0, 8 - filled_);
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t buffer_ = 0;
    int filled_ = 0;
};

// A literal byte, a length symbol or the end of the block, in the fixed code.
void WriteSymbol(BitWriter& bits, int symbol) {
    if (symbol < 144) {
        bits.Code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.Code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        bits.Code(symbol - 256, 7);
    } else {
        bits.Code(0xC0 + symbol - 280, 8);
    }
}

// The symbol whose range holds `value`: the last base at or below it.
template <std::size_t N>
int SymbolFor(const std::array<uint16_t, N>& bases, int value) {
    return static_cast<int>(std::upper_bound(bases.begin(), bases.end(), value) - bases.begin()) - 1;
}

void WriteMatch(BitWriter& bits, int length, int distance) {
    const int l = SymbolFor(kLengthBase, length);
    WriteSymbol(bits, 257 + l);
    bits.Bits(length - kLengthBase[l], kLengthExtra[l]);
    const int d = SymbolFor(kDistanceBase, distance);
    bits.Code(d, 5);
    bits.Bits(distance - kDistanceBase[d], kDistanceExtra[d]);
}

// The positions seen so far, chained by the hash of the three bytes that start there.
class MatchFinder {
public:
    explicit MatchFinder(std::span<const uint8_t> bytes)
        : bytes_(bytes), head_(std::size_t{1} << kHashBits, -1), previous_(kWindow, -1) {}

    // The longest earlier match for the bytes at `at`, its length 0 when none is kMinMatch long.
    void Find(std::size_t at, int& length, int& distance) const {
        length = 0;
        distance = 0;
        if (at + kMinMatch > bytes_.size()) return;
        const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, bytes_.size() - at));
        int32_t candidate = head_[Hash(at)];
        for (int chain = 0; candidate >= 0 && at - candidate <= kWindow && chain < kMaxChain; ++chain) {
            int n = 0;
            while (n < limit && bytes_[candidate + n] == bytes_[at + n]) ++n;
            if (n > length) {
                length = n;
                distance = static_cast<int>(at - candidate);
                if (n == limit) break;
            }
            candidate = previous_[candidate % kWindow];
        }
        if (length < kMinMatch) length = 0;
    }

    void Insert(std::size_t at) {
        if (at + kMinMatch > bytes_.size()) return;
        int32_t& head = head_[Hash(at)];
        previous_[at % kWindow] = head;
        head = static_cast<int32_t>(at);
    }

private:
    uint32_t Hash(std::size_t at) const {
        const uint32_t three = uint32_t{bytes_[at]} << 16 | uint32_t{bytes_[at + 1]} << 8 | bytes_[at + 2];
        return (three * 2654435761u) >> (32 - kHashBits);
    }

    std::span<const uint8_t> bytes_;
    std::vector<int32_t> head_;
    std::vector<int32_t> previous_;
};

}  // namespace

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> bytes) {
    // The zlib header: deflate with a 32 KB window, no dictionary, the check bits that make
    // the pair a multiple of 31.
    std::vector<uint8_t> out = {0x78, 0x01};
    out.reserve(bytes.size() / 8 + 64);
    BitWriter bits(out);
    bits.Bits(1, 1);  // the last block
    bits.Bits(1, 2);  // of the fixed codes
    MatchFinder matches(bytes);
    for (std::size_t at = 0; at < bytes.size();) {
        int length = 0, distance = 0;
        matches.Find(at, length, distance);
        if (length == 0) {
            WriteSymbol(bits, bytes[at]);
            matches.Insert(at++);
            continue;
        }
        WriteMatch(bits, length, distance);
        for (const std::size_t end = at + length; at < end; ++at) matches.Insert(at);
    }
    WriteSymbol(bits, kEndOfBlock);
    bits.Finish();
    const uint32_t check = Adler32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(check >> shift));
    return out;
}

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    crc = ~crc;
    for (const uint8_t byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace keno
