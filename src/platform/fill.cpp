#include "platform/fill.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/pixel_words.h"

namespace keno {
namespace {

// Not 0 when a byte of `v` is 0, and then its lowest set bit is the high bit of the first
// such byte (bits above it may be set falsely): cheaper than ZeroBytes for a scan to the right.
uint64_t FirstZeroByte(uint64_t v) { return (v - kOnes) & ~v & kHighBits; }

// The whole bytes below the byte of the high bit `bit` (7, 15, ... 63).
uint64_t BytesBelow(int bit) { return (uint64_t{1} << (bit - 7)) - 1; }

// One row's scans against the border, colouring as they go.
class RowScan {
public:
    RowScan(uint8_t color, uint8_t border)
        : color_(color), border_(border), color_word_(kOnes * color), border_word_(kOnes * border) {}

    uint8_t Border() const { return border_; }

    // The first border pixel at or after `x`, or `width`.
    int RunEnd(const uint8_t* row, int x, int width) const {
        for (; x + kWord <= width; x += kWord) {
            const uint64_t borders = FirstZeroByte(LoadWord(row + x) ^ border_word_);
            if (borders) return x + std::countr_zero(borders) / 8;
        }
        for (; x < width; ++x)
            if (row[x] == border_) return x;
        return width;
    }

    // The first pixel after the last border pixel before `x`, or 0.
    int RunStart(const uint8_t* row, int x) const {
        for (; x >= kWord; x -= kWord) {
            const uint64_t v = LoadWord(row + x - kWord);
            if (FirstZeroByte(v ^ border_word_)) return x - kWord + (63 - std::countl_zero(ZeroBytes(v ^ border_word_))) / 8 + 1;
        }
        for (; x > 0; --x)
            if (row[x - 1] == border_) return x;
        return 0;
    }

    // The first pixel at or after `x` (before `end`) that is not the border, or `end`.
    int SkipBorder(const uint8_t* row, int x, int end) const {
        for (; x + kWord <= end; x += kWord) {
            const uint64_t v = LoadWord(row + x);
            if (v != border_word_) return x + std::countr_zero(~ZeroBytes(v ^ border_word_) & kHighBits) / 8;
        }
        for (; x < end; ++x)
            if (row[x] != border_) return x;
        return end;
    }

    // Colours from `x` up to the first border pixel after it and returns where that is (or
    // `width`); `changed` is set when a pixel coloured was not of the fill colour before.
    int ColourToEnd(uint8_t* row, int x, int width, bool& changed) const {
        for (; x + kWord <= width; x += kWord) {
            const uint64_t v = LoadWord(row + x);
            const uint64_t borders = FirstZeroByte(v ^ border_word_);
            if (borders) {
                const uint64_t run = BytesBelow(std::countr_zero(borders));
                changed |= ((v ^ color_word_) & run) != 0;
                StoreWord(row + x, (v & ~run) | (color_word_ & run));
                return x + std::countr_zero(borders) / 8;
            }
            changed |= v != color_word_;
            StoreWord(row + x, color_word_);
        }
        for (; x < width; ++x) {
            if (row[x] == border_) return x;
            changed |= row[x] != color_;
            row[x] = color_;
        }
        return width;
    }

    // Colours the pixels before `x` back to the border pixel before them and returns the first
    // pixel coloured (`x` itself when the pixel before it is the border); `changed` as for
    // ColourToEnd.
    int ColourFromStart(uint8_t* row, int x, bool& changed) const {
        for (; x >= kWord; x -= kWord) {
            const uint64_t v = LoadWord(row + x - kWord);
            if (FirstZeroByte(v ^ border_word_)) {
                const int last = 63 - std::countl_zero(ZeroBytes(v ^ border_word_));
                const uint64_t run = ~(BytesBelow(last) | uint64_t{0xff} << (last - 7));
                changed |= ((v ^ color_word_) & run) != 0;
                StoreWord(row + x - kWord, (v & ~run) | (color_word_ & run));
                return x - kWord + last / 8 + 1;
            }
            changed |= v != color_word_;
            StoreWord(row + x - kWord, color_word_);
        }
        for (; x > 0; --x) {
            if (row[x - 1] == border_) return x;
            changed |= row[x - 1] != color_;
            row[x - 1] = color_;
        }
        return 0;
    }

private:
    uint8_t color_, border_;
    uint64_t color_word_, border_word_;
};

// A run already coloured whose neighbours are still to be seen: those in the row `dy` further
// on, and those in the row it was found from (`y - dy`) outside the run it was found from
// (`from_left` to `from_right`), which is coloured already.
struct Run {
    int y, left, right, dy, from_left, from_right;
};

}  // namespace

// Each run is coloured as it is scanned, when it is found, and the run it was found from is not
// looked at again from it: a run is coloured whole, so a second look could only find it
// unchanged, which spreads nothing.
FillBox SpanFill(std::span<uint8_t> pixels, int width, int height, int x, int y, uint8_t color, uint8_t border) {
    FillBox box{height, -1, width, -1};
    if (x < 0 || x >= width || y < 0 || y >= height) return box;
    if (pixels[y * width + x] == border) return box;
    const RowScan scan(color, border);
    const auto cover = [&](int ry, int left, int right) {
        box = {std::min(box.top, ry), std::max(box.bottom, ry), std::min(box.left, left), std::max(box.right, right)};
    };
    // Kept from fill to fill, so that a fill allocates nothing.
    thread_local std::vector<Run> runs;
    runs.clear();

    // Colours the runs of row `ry` that meet `left`..`right` and keeps those that changed; they
    // were found from the run `from_left`..`from_right` of row `ry - dy`.
    const auto find_runs = [&](int ry, int left, int right, int dy, int from_left, int from_right) {
        if (ry < 0 || ry >= height) return;
        uint8_t* row = &pixels[ry * width];
        for (int i = scan.SkipBorder(row, left, right + 1); i <= right; i = scan.SkipBorder(row, i, right + 1)) {
            bool changed = false;
            const int start = i == left && i > 0 && row[i - 1] != scan.Border() ? scan.ColourFromStart(row, i, changed) : i;
            const int end = scan.ColourToEnd(row, i, width, changed);
            cover(ry, start, end - 1);
            if (changed) runs.push_back({ry, start, end - 1, dy, from_left, from_right});
            i = end + 1;
        }
    };

    uint8_t* row = &pixels[y * width];
    bool changed = false;
    const int start = scan.ColourFromStart(row, x, changed);
    const int end = scan.ColourToEnd(row, x, width, changed);
    cover(y, start, end - 1);
    // The first run spreads whether it changed or not.
    find_runs(y + 1, start, end - 1, 1, start, end - 1);
    find_runs(y - 1, start, end - 1, -1, start, end - 1);
    while (!runs.empty()) {
        Run r = runs.back();
        runs.pop_back();
        for (;;) {
            if (r.left < r.from_left) find_runs(r.y - r.dy, r.left, r.from_left - 1, -r.dy, r.left, r.right);
            if (r.right > r.from_right) find_runs(r.y - r.dy, r.from_right + 1, r.right, -r.dy, r.left, r.right);
            const int ny = r.y + r.dy;
            if (ny < 0 || ny >= height) break;
            uint8_t* next = &pixels[ny * width];
            // Down a box, the next run starts where this one does: it is coloured at once and
            // followed on without a scan for where it starts.
            if (next[r.left] == border || (r.left > 0 && next[r.left - 1] != border)) {
                find_runs(ny, r.left, r.right, r.dy, r.left, r.right);
                break;
            }
            bool changed = false;
            const int end = scan.ColourToEnd(next, r.left, width, changed);
            cover(ny, r.left, end - 1);
            if (end <= r.right) {
                if (changed) runs.push_back({ny, r.left, end - 1, r.dy, r.left, r.right});
                find_runs(ny, end + 1, r.right, r.dy, r.left, r.right);
                break;
            }
            if (!changed) break;
            r = {ny, r.left, end - 1, r.dy, r.left, r.right};
        }
    }
    return box;
}

void RegionRuns(std::span<const uint8_t> pixels, int width, int height, int x, int y, uint8_t border,
                std::vector<FillRun>& runs) {
    runs.clear();
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    if (pixels[y * width + x] == border) return;
    const RowScan scan(border, border);
    // The runs found so far in each row, as lists through `next`, so that each is taken once;
    // `todo` holds those whose neighbours are still to be looked for.
    thread_local std::vector<int> row_first, next, todo;
    row_first.assign(height, -1);
    next.clear();
    todo.clear();
    const auto add = [&](int ry, int left, int right) {
        for (int i = row_first[ry]; i >= 0; i = next[i])
            if (runs[i].left == left) return;
        runs.push_back({ry, left, right});
        next.push_back(row_first[ry]);
        row_first[ry] = static_cast<int>(runs.size()) - 1;
        todo.push_back(row_first[ry]);
    };
    const uint8_t* row = &pixels[y * width];
    add(y, scan.RunStart(row, x), scan.RunEnd(row, x, width) - 1);
    while (!todo.empty()) {
        const FillRun r = runs[todo.back()];
        todo.pop_back();
        for (const int ny : {r.y - 1, r.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            const uint8_t* near = &pixels[ny * width];
            for (int i = scan.SkipBorder(near, r.left, r.right + 1); i <= r.right; i = scan.SkipBorder(near, i, r.right + 1)) {
                const int end = scan.RunEnd(near, i, width);
                add(ny, i == r.left ? scan.RunStart(near, i) : i, end - 1);
                i = end + 1;
            }
        }
    }
    std::sort(runs.begin(), runs.end(), [](const FillRun& a, const FillRun& b) { return a.y != b.y ? a.y < b.y : a.left < b.left; });
}

}  // namespace keno
