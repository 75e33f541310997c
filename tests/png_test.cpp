// The game's own PNG files, read back with libpng.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/palette.h"
#include "platform/host/png.h"

namespace keno {
namespace {

std::vector<uint8_t> RandomBytes(std::size_t n, int values, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % values);
    return bytes;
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
        // Every byte value: the stream is longer than the rows, and the indices past the
        // palette's 16 still come back as they were written.
        {"a page of noise", 640, 480, RandomBytes(640 * 480, 256, 11)},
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
    // The board's screenshot is a few kilobytes, as a player expects of a picture of it
    // (4,895 bytes at zlib's default level).
    WriteIndexedPng(board, 640, 480, dir / "board.png", "picture");
    EXPECT_LT(std::filesystem::file_size(dir / "board.png"), 6'000u);
}

}  // namespace
}  // namespace keno
