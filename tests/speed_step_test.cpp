// The speed step of Slower and Faster, and its ceiling.
#include <gtest/gtest.h>

#include <vector>

#include "menus/sound_and_speed.h"

namespace keno {
namespace {

// Feeds each result into the next step. The list starts with the value after the first step, not
// with `speed` itself.
std::vector<int> Steps(int16_t speed, int count, int16_t (*step)(int16_t)) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(speed = step(speed));
    return out;
}

TEST(SpeedStep, SlowerRoundsHalvesToEvenUpToTheCeiling) {
    const std::vector<int> expected = {3,   4,   6,   9,    14,   21,   32,   48,   72,   108,  162,   243,
                                       364, 546, 819, 1228, 1842, 2763, 4144, 6216, 9324, 10922, 10922};
    EXPECT_EQ(Steps(2, 23, SlowerSpeed), expected);
    EXPECT_EQ(SlowerSpeed(1), 2);  // 1.5 goes to the even 2
    // Three times the ceiling still fits 16 bits: 10922 * 3 is 32766.
    EXPECT_LE(kMaxSpeed * 3, 32767);
}

TEST(SpeedStep, FasterRoundsToNearestAndStopsAtOne) {
    struct Case {
        int16_t from, to;
    };
    // Two thirds of a whole number is never a half, so no ties arise: 4 gives 2.67 and so 3, 14
    // gives 9.33 and so 9.
    const Case cases[] = {{2, 1}, {3, 2}, {4, 3}, {6, 4}, {9, 6}, {14, 9}, {1, 1}, {kMaxSpeed, 7281}};
    for (const Case& c : cases) EXPECT_EQ(FasterSpeed(c.from), c.to) << c.from;
}

}  // namespace
}  // namespace keno
