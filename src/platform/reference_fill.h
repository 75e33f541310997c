#pragma once
// The plain span fill: what Paint does, written the simplest way. The tests and fuzz targets
// check the game's fill and its cache against it, and a build with KENO_REFERENCE_FILL paints
// every fill with it, so that a drawing fault can be bisected to the cache or not.
#include <cstdint>
#include <span>

namespace keno {

// The fill of fill.h done the simplest way: every run found from a neighbour is scanned and
// coloured again, and spreads when it changed a pixel (the seed's own run always spreads).
void ReferenceSpanFill(std::span<uint8_t> pixels, int width, int height, int x, int y, uint8_t color,
                       uint8_t border);

}  // namespace keno
