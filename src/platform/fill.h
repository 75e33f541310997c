#pragma once
// The span fill behind Paint, over any rectangle of colour indices.
#include <cstdint>
#include <span>

namespace keno {

// Colours every pixel reachable from (x, y) by left, right, up and down steps without
// crossing `border`, run by run: a horizontal run is coloured whole and seeds the runs above
// and below it only if it changed a pixel (the seed's own run always does). Nothing happens
// when (x, y) is off the rectangle or of the border colour.
void SpanFill(std::span<uint8_t> pixels, int width, int height, int x, int y, uint8_t color, uint8_t border);

}  // namespace keno
