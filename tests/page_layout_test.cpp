// Where a pixel backend shows the page: the 4:3 fit, the crisp whole-number step, whole steps
// only, outputs smaller than the page; and the page pixel under an output pixel.
#include <gtest/gtest.h>

#include "platform/page.h"
#include "platform/host/page_layout.h"

namespace keno {
namespace {

// Lays the 640 x 480 page out on outputs of many sizes and compares each result with worked
// numbers, then uses such layouts to map points between output and page. A layout is a left, top,
// width, height and step, and the mapping functions take it as an argument, so each test computes
// one first.
TEST(PageLayout, FitsAtFourToThreeCentredWithTheLargestCrispWholeStep) {
    struct Case {
        int output_w, output_h;
        bool whole_steps_only;
        PageLayout want;
    };
    // At 1400 x 1000 the height limits the fit: 1000 * 4 / 3 gives a width of 1333, and (1400 -
    // 1333) / 2 leaves 33 at the left. The step stays 2, as both 1400 / 640 and 1000 / 480 round
    // down to 2, so whole steps give 1280 x 960.
    const Case cases[] = {
        {640, 480, false, {0, 0, 640, 480, 1}},      {640, 480, true, {0, 0, 640, 480, 1}},
        {1400, 1000, false, {33, 0, 1333, 1000, 2}}, {1400, 1000, true, {60, 20, 1280, 960, 2}},
        {900, 500, false, {116, 0, 667, 500, 1}},    {900, 500, true, {130, 10, 640, 480, 1}},
        {1919, 1080, false, {239, 0, 1440, 1080, 2}}, {3840, 2160, false, {480, 0, 2880, 2160, 4}},
        {3840, 2160, true, {640, 120, 2560, 1920, 4}}, {2000, 480, false, {680, 0, 640, 480, 1}},
        // Smaller than the page (a tiny display): shrunk to fit at 4:3, either way.
        {320, 240, false, {0, 0, 320, 240, 1}},      {400, 200, true, {66, 0, 267, 200, 1}},
    };
    for (const Case& c : cases) {
        const PageLayout got = LayOutPage(c.output_w, c.output_h, c.whole_steps_only);
        EXPECT_EQ(got, c.want) << c.output_w << " x " << c.output_h << (c.whole_steps_only ? " whole steps" : "")
                               << ": " << got.x << ", " << got.y << ", " << got.w << " x " << got.h << " from "
                               << got.sharp_scale;
    }
    EXPECT_TRUE(LayOutPage(1280, 960, false).Crisp());
    EXPECT_FALSE(LayOutPage(1400, 1000, false).Crisp());
    EXPECT_TRUE(LayOutPage(1400, 1000, true).Crisp());
}

TEST(PageLayout, EveryOutputPixelOfAWholeStepMapsToItsOwnPagePixel) {
    const PageLayout layout = LayOutPage(1400, 1000, true);  // twice the page, from (60, 20)
    // The loop starts one pixel left of the layout, where (x - 60) / 2 would truncate to page
    // pixel 0, so the expected -1 checks that the mapping rounds down. It also runs past the right
    // edge, where x = 1340 gives 640: the result is not clamped to the page.
    for (int x = layout.x - 1; x < layout.x + layout.w + 3; ++x) {
        int px = 0, py = 0;
        PagePixelAt(layout, x, 500, px, py);
        EXPECT_EQ(px, x >= layout.x ? (x - layout.x) / 2 : -1) << x;
        EXPECT_EQ(py, 240);
    }
}

TEST(PageLayout, APagePointGoesToTheOutputAndBack) {
    const PageLayout layout = LayOutPage(1001, 751, false);
    for (const PagePoint p : {PagePoint{0.5, 0.5}, PagePoint{123.5, 45.5}, PagePoint{639.5, 479.5}}) {
        const PagePoint out = OutputAt(layout, p);
        const PagePoint back = PageAt(layout, out.x, out.y);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
        int px = 0, py = 0;
        // The cast picks the output pixel that holds the point. At this uneven scale of about
        // 1.56, page centre 0.5 falls at about 0.78, in output pixel 0, which has to lead back to
        // page pixel 0.
        PagePixelAt(layout, static_cast<int>(out.x), static_cast<int>(out.y), px, py);
        EXPECT_EQ(px, static_cast<int>(p.x));
        EXPECT_EQ(py, static_cast<int>(p.y));
    }
}

}  // namespace
}  // namespace keno
