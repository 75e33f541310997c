/*
 * Colours the area around a point up to a border colour, working from a stack of seeds, each
 * widened to a run of its row.
 */
#include "platform/reference_fill.h"

#include <vector>

namespace keno {

void ReferenceSpanFill(std::span<uint8_t> pixels, int width, int height, int x, int y, uint8_t color,
                       uint8_t border) {
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    if (pixels[y * width + x] == border) return;

    struct Seed {
        int x, y;
    };
    std::vector<Seed> seeds{{x, y}};
    bool first = true;
    while (!seeds.empty()) {
        const Seed s = seeds.back();
        seeds.pop_back();
        uint8_t* row = &pixels[s.y * width];
        if (row[s.x] == border) continue;
        int left = s.x, right = s.x;
        while (left > 0 && row[left - 1] != border) --left;
        while (right < width - 1 && row[right + 1] != border) ++right;
        bool changed = false;
        for (int i = left; i <= right; ++i) {
            changed |= row[i] != color;
            row[i] = color;
        }
        // A run already all in `color` does not spread, which ends the fill: otherwise two
        // neighbouring rows would keep seeding each other.
        if (!changed && !first) continue;
        first = false;
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            const uint8_t* next = &pixels[ny * width];
            // One seed for each open stretch: for a run from 2 to 6 with a border pixel above at
            // 4, the seeds are 2 and 5.
            for (int i = left; i <= right; ++i)
                if (next[i] != border && (i == left || next[i - 1] == border)) seeds.push_back({i, ny});
        }
    }
}

}  // namespace keno
