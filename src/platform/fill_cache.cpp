#include "platform/fill_cache.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/pixel_words.h"

namespace keno {
namespace {

// Past this many regions every one is dropped (the game has about a hundred).
constexpr std::size_t kMaxRegions = 512;
constexpr int kSlotBits = 11;
constexpr uint32_t kSlots = uint32_t{1} << kSlotBits;
static_assert(kSlots >= 2 * kMaxRegions);

// The colour of all `n` pixels from `p`, or -1 when they are not all one.
int16_t RunColor(const uint8_t* p, int n) {
    const uint8_t c = p[0];
    const uint64_t word = kOnes * c;
    int i = 0;
    for (; i + 8 <= n; i += 8)
        if (LoadWord(p + i) != word) return -1;
    for (; i < n; ++i)
        if (p[i] != c) return -1;
    return c;
}

// For each glyph row byte, the 8 pixels as one word: 0xFF where the bit is set, the leftmost
// pixel (bit 7) in the lowest byte, as LoadWord reads them.
constexpr std::array<uint64_t, 256> kGlyphMasks = [] {
    std::array<uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int x = 0; x < 8; ++x)
            if (bits & (0x80 >> x)) masks[bits] |= uint64_t{0xFF} << (8 * x);
    return masks;
}();

uint32_t Slot(int x, int y) {
    return ((static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x)) * 2654435761u) >> (32 - kSlotBits);
}

// For `runs` in order of rows, the first run in each group of `group` rows from the top run's
// group, and past the last: starts[k] to starts[k + 1] - 1 are group k's runs.
void GroupStarts(const std::vector<FillRun>& runs, int group, std::vector<int>& starts) {
    const int n = static_cast<int>(runs.size());
    const int first = runs.front().y / group, last = runs.back().y / group;
    starts.assign(static_cast<std::size_t>(last - first + 2), n);
    for (int i = n - 1; i >= 0; --i) starts[runs[i].y / group - first] = i;
    for (int k = last - first; k >= 0; --k) starts[k] = std::min(starts[k], starts[k + 1]);
}

}  // namespace

FillCache::FillCache(int width, int height, uint32_t first_stamp)
    : width_(width),
      height_(height),
      block_columns_(width / kBlock),
      block_rows_(height / kBlock),
      clock_(first_stamp) {}

void FillCache::MakeTables() {
    const std::size_t blocks = static_cast<std::size_t>(block_columns_ * block_rows_);
    slots_ = Zeroed<int>(kSlots);
    printed_ = Zeroed<uint32_t>(blocks);
    bordered_ = Zeroed<uint32_t>(blocks);
    row_printed_ = Zeroed<uint32_t>(static_cast<std::size_t>(block_rows_));
    row_bordered_ = Zeroed<uint32_t>(static_cast<std::size_t>(block_rows_));
    row_waiting_.assign(static_cast<std::size_t>(block_rows_), std::numeric_limits<uint32_t>::max());
    glyphs_ = Zeroed<uint32_t>(blocks);
    watched_ = Zeroed<uint8_t>(blocks);
}

void FillCache::Fill(std::span<uint8_t> pixels, int x, int y, uint8_t color, uint8_t border) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
    if (glyphs_.empty()) MakeTables();
    // Regions are known against one border, and a fill of the border colour moves it. The fills
    // still to paint are of other colours than the border: against it the pixels waiting on
    // them are as they will be.
    if (border != border_ || color == border) {
        PaintWaiting(pixels);
        Forget();
        border_ = border;
    }
    if (color == border) {
        const FillBox box = SpanFill(pixels, width_, height_, x, y, color, border);
        Painted(box.top, box.bottom, box.left, box.right);
        return;
    }
    // A region still as it was has its seed inside, off the border.
    const int index = Find(x, y);
    if (index >= 0 && BorderUnmoved(regions_[index])) {
        regions_[index].misses = 0;
        FillRemembered(pixels, index, color);
        return;
    }
    if (pixels[y * width_ + x] == border) return;
    PaintWaiting(pixels);
    const FillBox box = SpanFill(pixels, width_, height_, x, y, color, border);
    Painted(box.top, box.bottom, box.left, box.right);
    // The fill has coloured the region of every other seed inside it.
    for (Region& r : regions_)
        if (r.valid && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) r.valid = false;
    // A region whose border has moved every time since it was last filled (a menu box, its
    // labels blanked and printed again) is remembered again only now and then.
    if (index >= 0 && ++regions_[index].misses > 1 && regions_[index].misses % 64 != 0) return;
    Remember(pixels, x, y, index);
}

int FillCache::Find(int x, int y) const {
    for (uint32_t s = Slot(x, y);; s = (s + 1) % kSlots) {
        const int index = slots_[s] - 1;
        if (index < 0) return -1;
        if (regions_[index].x == x && regions_[index].y == y) return index;
    }
}

bool FillCache::BorderUnmoved(Region& r) {
    if (!r.valid) return false;
    const int left = r.near_left, right = r.near_right;
    bool printed = false;
    for (int by = r.near_top; by <= r.near_bottom; ++by) {
        if (row_printed_[by] <= r.stamp) continue;
        const std::size_t row = static_cast<std::size_t>(by * block_columns_);
        if (row_bordered_[by] > r.stamp) {
            for (int bx = left; bx <= right; ++bx) {
                if (bordered_[row + bx] > r.stamp) {
                    r.valid = false;
                    return false;
                }
            }
        }
        for (int bx = left; bx <= right && !printed; ++bx) printed = printed_[row + bx] > r.stamp;
    }
    if (printed) {
        r.uniform = kMixed;
        std::fill(r.colors.begin(), r.colors.end(), kMixed);
        r.shown = kMixed;
    }
    return true;
}

void FillCache::FillRemembered(std::span<uint8_t> pixels, int index, uint8_t color) {
    Region& r = regions_[index];
    r.stamp = clock_;
    if (r.uniform == color) return;  // every pixel has the colour: the fill changes nothing
    if (r.uniform == kMixed && !Spreads(pixels, r, color)) return;
    // The whole region takes the colour, painted when the waiting fills are next painted.
    r.uniform = color;
    if (r.shown == color) {
        r.waiting = kMixed;
        return;
    }
    r.waiting = color;
    r.waiting_stamp = clock_;
    for (int by = r.top / kBlock; by <= r.bottom / kBlock; ++by) row_waiting_[by] = waits_painted_;
    if (!r.listed) {
        r.listed = true;
        waiting_.push_back(index);
    }
}

bool FillCache::Spreads(std::span<uint8_t> pixels, Region& r, uint8_t color) {
    // The runs not known are read as the fill waiting on the region leaves them.
    if (r.waiting != kMixed) Paint(pixels, r);
    bool one_color = true;
    for (std::size_t i = 0; i < r.runs.size(); ++i) {
        const FillRun& run = r.runs[i];
        if (r.colors[i] == kMixed) r.colors[i] = RunColor(&pixels[run.y * width_ + run.left], run.right - run.left + 1);
        one_color = one_color && r.colors[i] == r.colors[0] && r.colors[i] != kMixed;
    }
    // Read from the pixels, so the pixels have that colour (as a blank print over blank
    // leaves them).
    if (one_color) r.shown = r.colors[0];
    // The fill reaches the seed's run and every run next to one that it changes.
    thread_local std::vector<char> reached;
    thread_local std::vector<int> todo;
    reached.assign(r.runs.size(), 0);
    reached[r.seed_run] = 1;
    todo.assign(1, r.seed_run);
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        if (i != r.seed_run && r.colors[i] == color) continue;
        for (int k = r.link_start[i]; k < r.link_start[i + 1]; ++k) {
            const int j = r.links[k];
            if (!reached[j]) {
                reached[j] = 1;
                todo.push_back(j);
            }
        }
    }
    bool whole = true;
    for (std::size_t i = 0; i < r.runs.size() && whole; ++i) whole = reached[i] || r.colors[i] == color;
    if (whole) return true;
    // Runs that it does not reach keep colours of their own.
    for (std::size_t i = 0; i < r.runs.size(); ++i) {
        if (!reached[i] || r.colors[i] == color) continue;
        const FillRun& run = r.runs[i];
        PaintRun(&pixels[run.y * width_ + run.left], static_cast<std::size_t>(run.right - run.left + 1), color);
        r.colors[i] = color;
    }
    Painted(r.top, r.bottom, r.left, r.right);
    r.shown = kMixed;
    return false;
}

void FillCache::Paint(std::span<uint8_t> pixels, Region& r) {
    const uint8_t color = static_cast<uint8_t>(r.waiting);
    const int first_column = r.left / kBlock, last_column = r.right / kBlock;
    bool kept = false;  // a block printed after the fill keeps the print
    // For a row of blocks printed into after the fill, the stretches of the others, from and
    // to pixel x.
    thread_local std::vector<int> open;
    for (int by = r.top / kBlock; by <= r.bottom / kBlock; ++by) {
        const int first = r.block_row_start[by - r.top / kBlock], last = r.block_row_start[by - r.top / kBlock + 1];
        uint32_t* glyphs = &glyphs_[static_cast<std::size_t>(by * block_columns_)];
        if (row_printed_[by] <= r.waiting_stamp) {
            uint8_t* const page = pixels.data();
            const int width = width_;
            for (const FillRun* run = r.runs.data() + first; run != r.runs.data() + last; ++run)
                PaintRun(page + run->y * width + run->left, static_cast<std::size_t>(run->right - run->left + 1), color);
            std::fill(glyphs + first_column, glyphs + last_column + 1, 0);
            continue;
        }
        open.clear();
        const uint32_t* blocks = &printed_[static_cast<std::size_t>(by * block_columns_)];
        for (int bx = first_column; bx <= last_column; ++bx) {
            if (blocks[bx] > r.waiting_stamp) {
                kept = true;
                continue;
            }
            glyphs[bx] = 0;
            if (!open.empty() && open.back() == bx * kBlock) {
                open.back() += kBlock;
            } else {
                open.push_back(bx * kBlock);
                open.push_back(bx * kBlock + kBlock);
            }
        }
        for (int i = first; i < last; ++i) {
            const FillRun& run = r.runs[i];
            for (std::size_t k = 0; k < open.size(); k += 2) {
                const int from = std::max(open[k], run.left), to = std::min(open[k + 1], run.right + 1);
                if (from >= to) continue;
                // Short pieces beside the prints (the top box's edges) mostly have the colour
                // already: looking costs less than painting.
                uint8_t* piece = &pixels[run.y * width_ + from];
                if (to - from > kBlock || RunColor(piece, to - from) != color) PaintRun(piece, static_cast<std::size_t>(to - from), color);
            }
        }
    }
    r.shown = kept ? kMixed : color;
    r.waiting = kMixed;
}

void FillCache::PaintWaiting(std::span<uint8_t> pixels) {
    for (const int index : waiting_) {
        Region& r = regions_[index];
        r.listed = false;
        if (r.waiting != kMixed) Paint(pixels, r);
    }
    waiting_.clear();
    ++waits_painted_;
}

inline void FillCache::NotePrint(int x, int y) {
    ++clock_;
    printed_[static_cast<std::size_t>(y / kBlock * block_columns_ + x / kBlock)] = clock_;
    row_printed_[y / kBlock] = clock_;
}

inline void FillCache::Overwrite(std::span<uint8_t> pixels, int x, int y, GlyphBlock glyph, const uint8_t* bits) {
    uint8_t* p = &pixels[static_cast<std::size_t>(y * width_ + x)];
    const std::size_t stride = static_cast<std::size_t>(width_);
    const uint64_t ink = kOnes * glyph.color;
    const auto row = [&](int i) { return kGlyphMasks[bits[i]] & ink; };
    if (glyphs_.empty()) {
        // Before the first fill there is nothing to note.
#pragma GCC unroll 8
        for (int i = 0; i < kBlock; ++i, p += stride) StoreWord(p, row(i));
        return;
    }
    // The stamps are 32 bits: at the last the waiting fills are painted before this print and
    // they start again.
    if (clock_ == std::numeric_limits<uint32_t>::max()) Restart(pixels);
    const std::size_t block = static_cast<std::size_t>(y / kBlock * block_columns_ + x / kBlock);
    // The same pixels again (a blank over blank, the pay table printed again) change nothing,
    // unless a fill waits to paint under them.
    const bool waited_on = row_waiting_[y / kBlock] == waits_painted_;
    const uint32_t key = glyph.Key();
    if (glyphs_[block] == key) {
        if (waited_on) NotePrint(x, y);
        return;
    }
    glyphs_[block] = key;
    dirty_ = true;
    // Read, compare and write in one pass: rows alike are written alike. A block near no
    // region needs no stamp unless a fill waits under it.
    uint64_t differ = 0, moved = 0;
    const bool watched = watched_[block] != 0;
    if (watched) {
        const uint64_t border_word = kOnes * static_cast<uint8_t>(border_);
#pragma GCC unroll 8
        for (int i = 0; i < kBlock; ++i, p += stride) {
            const uint64_t old = LoadWord(p), now = row(i);
            differ |= old ^ now;
            moved |= ZeroBytes(old ^ border_word) ^ ZeroBytes(now ^ border_word);
            StoreWord(p, now);
        }
    } else {
#pragma GCC unroll 8
        for (int i = 0; i < kBlock; ++i, p += stride) {
            const uint64_t old = LoadWord(p), now = row(i);
            differ |= old ^ now;
            StoreWord(p, now);
        }
    }
    if ((differ && watched) || waited_on) NotePrint(x, y);
    if (moved) {
        bordered_[block] = clock_;
        row_bordered_[y / kBlock] = clock_;
    }
}

inline std::size_t FillCache::OverwriteShown(int x, int y, uint8_t color, uint8_t font_height, std::string_view text) {
    if (glyphs_.empty()) return 0;
    const int rows = font_height / kBlock;
    const std::size_t first = static_cast<std::size_t>(y / kBlock * block_columns_ + x / kBlock);
    std::size_t shown = 0;
    for (; shown < text.size(); ++shown) {
        const uint8_t c = static_cast<uint8_t>(text[shown]);
        int d = 0;
        while (d < rows && glyphs_[first + shown + static_cast<std::size_t>(d * block_columns_)] ==
                               GlyphBlock{c, color, font_height, static_cast<uint8_t>(d)}.Key())
            ++d;
        if (d < rows) break;
    }
    // One stamp for all: it orders them only against the fills before them. At the last
    // stamp, Overwrite starts the stamps again.
    if (shown == 0 || clock_ == std::numeric_limits<uint32_t>::max()) return 0;
    bool stamped = false;
    for (int d = 0; d < rows; ++d) {
        if (row_waiting_[y / kBlock + d] != waits_painted_) continue;
        if (!stamped) ++clock_;
        stamped = true;
        std::fill_n(&printed_[first + static_cast<std::size_t>(d * block_columns_)], shown, clock_);
        row_printed_[y / kBlock + d] = clock_;
    }
    return shown;
}

void FillCache::Print(std::span<uint8_t> pixels, int x, int y, std::string_view text, const Font& font, uint8_t color) {
    const uint8_t height = static_cast<uint8_t>(font.height);
    for (std::size_t i = 0; i < text.size(); ++i) {
        i += OverwriteShown(x + static_cast<int>(i) * 8, y, color, height, text.substr(i));
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        for (uint8_t part = 0; part * kBlock < height; ++part)
            Overwrite(pixels, x + static_cast<int>(i) * 8, y + part * kBlock, GlyphBlock{c, color, height, part},
                      &font.rows[c][part * kBlock]);
    }
}

void FillCache::Remember(std::span<const uint8_t> pixels, int x, int y, int index) {
    if (index < 0) {
        if (regions_.size() == kMaxRegions) Forget();
        index = static_cast<int>(regions_.size());
        regions_.emplace_back().misses = 0;
        uint32_t s = Slot(x, y);
        while (slots_[s] != 0) s = (s + 1) % kSlots;
        slots_[s] = index + 1;
    }
    dirty_ = true;
    Region& r = regions_[index];
    r.x = x;
    r.y = y;
    RegionRuns(pixels, width_, height_, x, y, static_cast<uint8_t>(border_), r.runs);
    const std::vector<FillRun>& runs = r.runs;
    const int n = static_cast<int>(runs.size());
    r.top = runs.front().y;
    r.bottom = runs.back().y;
    r.left = width_;
    r.right = 0;
    for (const FillRun& run : runs) {
        r.left = std::min(r.left, run.left);
        r.right = std::max(r.right, run.right);
    }
    // A run touches the runs it overlaps in the rows above and below; each row's runs lie in
    // order, from row_start[row - top].
    thread_local std::vector<int> row_start;
    GroupStarts(runs, 1, row_start);
    r.link_start.assign(static_cast<std::size_t>(n + 1), 0);
    r.links.clear();
    r.colors.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const FillRun& run = runs[i];
        r.link_start[i] = static_cast<int>(r.links.size());
        if (run.y == y && run.left <= x && x <= run.right) r.seed_run = i;
        for (const int near : {run.y - 1, run.y + 1}) {
            if (near < r.top || near > r.bottom) continue;
            for (int j = row_start[near - r.top]; j < row_start[near - r.top + 1]; ++j)
                if (runs[j].left <= run.right && runs[j].right >= run.left) r.links.push_back(j);
        }
        r.colors[i] = RunColor(&pixels[run.y * width_ + run.left], run.right - run.left + 1);
    }
    r.link_start[n] = static_cast<int>(r.links.size());
    // Its border pixels lie one pixel round its runs.
    r.near_top = std::max(r.top - 1, 0) / kBlock;
    r.near_bottom = std::min(r.bottom + 1, height_ - 1) / kBlock;
    r.near_left = std::max(r.left - 1, 0) / kBlock;
    r.near_right = std::min(r.right + 1, width_ - 1) / kBlock;
    for (int by = r.near_top; by <= r.near_bottom; ++by)
        std::fill_n(&watched_[static_cast<std::size_t>(by * block_columns_ + r.near_left)], r.near_right - r.near_left + 1, 1);
    GroupStarts(runs, kBlock, r.block_row_start);
    r.uniform = r.colors[0];
    for (const int16_t c : r.colors)
        if (c != r.uniform) r.uniform = kMixed;
    r.stamp = clock_;
    r.valid = true;
    r.waiting = kMixed;
    r.listed = false;
    r.shown = r.uniform;
}

void FillCache::Restart(std::span<uint8_t> pixels) {
    PaintWaiting(pixels);
    Forget();
    std::fill(printed_.begin(), printed_.end(), 0);
    std::fill(bordered_.begin(), bordered_.end(), 0);
    std::fill(row_printed_.begin(), row_printed_.end(), 0);
    std::fill(row_bordered_.begin(), row_bordered_.end(), 0);
    clock_ = 0;
}

void FillCache::Painted(int top, int bottom, int left, int right) {
    for (int by = top / kBlock; by <= bottom / kBlock; ++by)
        std::fill_n(&glyphs_[static_cast<std::size_t>(by * block_columns_ + left / kBlock)], right / kBlock - left / kBlock + 1, 0);
}

void FillCache::Forget() {
    if (!dirty_) return;
    dirty_ = false;
    std::fill(glyphs_.begin(), glyphs_.end(), 0);
    std::fill(watched_.begin(), watched_.end(), 0);
    regions_.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
    waiting_.clear();
}

}  // namespace keno
