// The game's own PNG files and the zlib streams in them, read back with libpng and zlib.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/host/deflate.h"
#include "platform/palette.h"
#include "platform/host/png.h"

namespace keno {
namespace {

std::vector<uint8_t> Inflated(const std::vector<uint8_t>& stream, std::size_t size) {
    std::vector<uint8_t> out(size + 1);  // one spare byte, so that a longer result shows
    uLongf length = out.size();
    const int status = uncompress(out.data(), &length, stream.data(), stream.size());
    EXPECT_EQ(status, Z_OK) << "zlib cannot inflate the stream";
    out.resize(status == Z_OK ? length : 0);
    return out;
}

std::vector<uint8_t> RandomBytes(std::size_t n, int values, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % values);
    return bytes;
}

std::vector<uint8_t> Repeated(const std::vector<uint8_t>& piece, int times) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

TEST(ZlibCompress, ZlibInflatesEveryKindOfInput) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0xFF}},
        {"shorter than a match", {1, 2}},
        {"one long run", std::vector<uint8_t>(100'000, 7)},
        {"a run of a match's longest", std::vector<uint8_t>(259, 1)},
        {"noise", RandomBytes(70'000, 256, 1)},
        {"few colours", RandomBytes(70'000, 3, 2)},
        {"a repeat at the window's farthest", Repeated(RandomBytes(32'768, 256, 3), 2)},
        {"a repeat just past the window", Repeated(RandomBytes(32'769, 256, 4), 2)},
        {"rows repeated", Repeated(RandomBytes(641, 16, 5), 100)},
        {"short repeats", Repeated(RandomBytes(5, 256, 6), 20'000)},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> stream = ZlibCompress(c.bytes);
        EXPECT_EQ(Inflated(stream, c.bytes.size()), c.bytes) << c.name;
    }
}

TEST(ZlibCompress, ShrinksRunsAndRepeatsAndBarelyGrowsNoise) {
    EXPECT_LT(ZlibCompress(std::vector<uint8_t>(307'200, 0)).size(), 3'000u);
    const std::vector<uint8_t> rows = Repeated(RandomBytes(641, 16, 7), 480);
    EXPECT_LT(ZlibCompress(rows).size(), rows.size() / 50);
    const std::vector<uint8_t> noise = RandomBytes(10'000, 256, 8);
    EXPECT_LT(ZlibCompress(noise).size(), noise.size() * 9 / 8 + 16);
}

TEST(Crc32, IsPngsAndZlibsCrc) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32({reinterpret_cast<const uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
    const std::vector<uint8_t> bytes = RandomBytes(10'000, 256, 9);
    EXPECT_EQ(Crc32(bytes), crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    EXPECT_EQ(Crc32(std::span(bytes).subspan(100), Crc32(std::span(bytes).first(100))), Crc32(bytes));
}

TEST(IndexedPng, LibpngReadsTheIndicesAndTheVgaPalette) {
    const test::TempDir dir;
    int golden_width = 0, golden_height = 0;
    const std::vector<uint8_t> board =
        test::ReadIndexedPng(std::string(KENO_GOLDEN_DIR) + "/board.png", golden_width, golden_height);
    ASSERT_EQ(board.size(), 640u * 480u);
    const struct {
        const char* name;
        int width, height;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"the board", 640, 480, board},
        {"noise of an odd size", 37, 5, RandomBytes(37 * 5, 16, 10)},
        {"one pixel", 1, 1, {15}},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = dir / "picture.png";
        WriteIndexedPng(c.pixels, c.width, c.height, file, "picture");
        int width = 0, height = 0;
        std::vector<Rgb> palette;
        EXPECT_EQ(test::ReadIndexedPng(file, width, height, &palette), c.pixels) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        ASSERT_EQ(palette.size(), kVgaPalette.size()) << c.name;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            EXPECT_EQ(palette[i].r, kVgaPalette[i].r) << c.name << " colour " << i;
            EXPECT_EQ(palette[i].g, kVgaPalette[i].g) << c.name << " colour " << i;
            EXPECT_EQ(palette[i].b, kVgaPalette[i].b) << c.name << " colour " << i;
        }
    }
    // The board's screenshot is a few kilobytes, as a player expects of a picture of it.
    WriteIndexedPng(board, 640, 480, dir / "board.png", "picture");
    EXPECT_LT(std::filesystem::file_size(dir / "board.png"), 20'000u);
}

}  // namespace
}  // namespace keno
