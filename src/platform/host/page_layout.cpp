/*
 * Places the page in an output and converts points between the two. LayOutPage keeps width and
 * height at 1 or more, so PageAt can divide by them.
 */
#include "platform/host/page_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/page.h"

namespace keno {

// False for a shrunken page too, as sharp_scale never drops below 1.
bool PageLayout::Crisp() const { return w == sharp_scale * kPageWidth && h == sharp_scale * kPageHeight; }

PageLayout LayOutPage(int output_w, int output_h, bool whole_steps_only) {
    PageLayout layout;
    const int whole = std::min(output_w / kPageWidth, output_h / kPageHeight);
    layout.sharp_scale = std::max(1, whole);
    // The cross products compare shapes without rounding. For 1000 x 600, 480000 exceeds 384000,
    // so the height limits: h = 600, w = 800 and x = 100.
    if (whole >= 1 && whole_steps_only) {
        layout.w = whole * kPageWidth;
        layout.h = whole * kPageHeight;
    } else if (int64_t{output_w} * kPageHeight <= int64_t{output_h} * kPageWidth) {
        // As wide as the output; the height by the page's shape.
        layout.w = std::max(1, output_w);
        layout.h = std::max(1, static_cast<int>(std::lround(static_cast<double>(output_w) * kPageHeight / kPageWidth)));
    } else {
        layout.h = std::max(1, output_h);
        layout.w = std::max(1, static_cast<int>(std::lround(static_cast<double>(output_h) * kPageWidth / kPageHeight)));
    }
    layout.x = (output_w - layout.w) / 2;
    layout.y = (output_h - layout.h) / 2;
    return layout;
}

PagePoint PageAt(const PageLayout& layout, double output_x, double output_y) {
    return {(output_x - layout.x) * kPageWidth / layout.w, (output_y - layout.y) * kPageHeight / layout.h};
}

PagePoint OutputAt(const PageLayout& layout, PagePoint page) {
    return {layout.x + page.x * layout.w / kPageWidth, layout.y + page.y * layout.h / kPageHeight};
}

void PagePixelAt(const PageLayout& layout, int output_x, int output_y, int& page_x, int& page_y) {
    // The half picks the pixel's middle. A plain cast would turn -0.3 into 0, a pixel on the page;
    // floor gives -1.
    const PagePoint p = PageAt(layout, output_x + 0.5, output_y + 0.5);
    page_x = static_cast<int>(std::floor(p.x));
    page_y = static_cast<int>(std::floor(p.y));
}

}  // namespace keno
