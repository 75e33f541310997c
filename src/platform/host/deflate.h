#pragma once
// The compressed image data of the game's PNG files: one zlib stream, written by the game
// itself so that a run loads no compression library at start-up for the screenshot it may
// never take.
#include <cstdint>
#include <span>
#include <vector>

namespace keno {

// `bytes` as a zlib stream: greedy LZ77 matches within deflate's 32 KB window, coded with
// deflate's fixed Huffman codes in one block. The page's long runs of one colour and its rows
// repeated below each other shrink to a few per cent of their size.
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> bytes);

// The CRC-32 of `bytes` that PNG chunks and gzip carry, continued from `crc`.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

}  // namespace keno
