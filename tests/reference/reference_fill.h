#pragma once
// The plain span fill that the game's fill is checked against, and a check that compares the
// two on every fill of a page.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/page.h"

namespace keno::test {

// The fill of fill.h done the simplest way: every run found from a neighbour is scanned and
// coloured again, and spreads when it changed a pixel (the seed's own run always spreads).
void ReferenceSpanFill(std::span<uint8_t> pixels, int width, int height, int x, int y, uint8_t color,
                       uint8_t border);

// Does every Paint again with the reference fill on a copy of the page before it and compares
// the pages after it; watches while it lives.
class FillCheck : public PaintWatch {
public:
    FillCheck();
    ~FillCheck() override;
    FillCheck(const FillCheck&) = delete;
    FillCheck& operator=(const FillCheck&) = delete;

    void Before(const Page& page, int x, int y, int color, int border) override;
    void After(const Page& page) override;

    int fills = 0;
    int differing = 0;
    std::string first_difference;  // the first differing fill's arguments and pixel, or ""

private:
    std::vector<uint8_t> expected_;
    std::string arguments_;
};

}  // namespace keno::test
