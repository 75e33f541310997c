#pragma once
// The span fill behind Paint, over any rectangle of colour indices.
#include <cstdint>
#include <span>
#include <vector>

namespace keno {

// Rows top to bottom and columns left to right, inclusive; empty when bottom < top.
struct FillBox {
    int top, bottom, left, right;
};

// Colours every pixel reachable from (x, y) by left, right, up and down steps without
// crossing `border`, run by run: a horizontal run is coloured whole and seeds the runs above
// and below it only if it changed a pixel (the seed's own run always does). Nothing happens
// when (x, y) is off the rectangle or of the border colour. Returns the box round the runs it
// coloured.
FillBox SpanFill(std::span<uint8_t> pixels, int width, int height, int x, int y, uint8_t color, uint8_t border);

// The pixels left to right to `right` (inclusive) of row y.
struct FillRun {
    int y, left, right;
};

// The runs of the region that (x, y) lies in, every pixel reachable from it by left, right, up
// and down steps without crossing `border`, into `runs`: row by row from the top, each row's
// from the left. None when (x, y) is off the rectangle or of the border colour. The fill above
// colours all of them when every run of the region has a pixel not of the fill colour.
void RegionRuns(std::span<const uint8_t> pixels, int width, int height, int x, int y, uint8_t border,
                std::vector<FillRun>& runs);

}  // namespace keno
