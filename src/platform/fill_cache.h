#pragma once
// The page's fills, remembered. A fill of a region seen before, whose border is as it was and
// whose colours are known, is not searched for again: its runs are painted from memory. And
// that painting waits until the pixels are next looked at (a wait of the game, where a window
// shows them, or a read), so that a region filled again, or printed over, before it is shown is
// painted only as it ends up.
//
// The pixels after Settle are always those that SpanFill and the prints would have made:
// - A region is known by its runs (RegionRuns) and is relied on only while nothing was printed
//   over its border: prints are tracked by 8 x 8 blocks, each with the stamp of the last print
//   into it and of the last print that changed which of its pixels are of the border colour.
//   A fill from another seed into a region makes it unknown. Fills never change the border:
//   a fill of the border colour, or with another border, forgets every region.
// - Which runs a fill colours follows from its region's runs and, for each run, whether it has
//   a pixel not of the fill colour: those spread, the others stop. Each run's colour is known
//   from the fills before, or read from the pixels when a print may have changed it.
// - A fill that colours the whole region waits; a print after it over a block of the region
//   takes that block from it (a print replaces every pixel of its blocks).
// - A print of the pixels a block shows already changes nothing, and is not even looked at
//   when the block still shows the glyph that the same print left there.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "platform/fill.h"
#include "platform/zeroed_allocator.h"

namespace keno {

inline constexpr uint64_t kOnes = 0x0101010101010101;

// The high bit of every byte of `v` that is 0.
inline uint64_t ZeroBytes(uint64_t v) {
    constexpr uint64_t kLowBits = 0x7f7f7f7f7f7f7f7f;
    return ~(((v & kLowBits) + kLowBits) | v | kLowBits);
}

// Eight pixels as a word, the first in the lowest byte.
inline uint64_t LoadWord(const uint8_t* p) {
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    }
    return v;
}

inline void StoreWord(uint8_t* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (int i = 0; i < 8; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
    }
}

// Colours `n` pixels from `p`. A fill's runs are mostly short (a slot's rows are a dozen
// pixels, a cell's some forty), where a few overlapping stores cost less than a call to memset.
inline void PaintRun(uint8_t* p, std::size_t n, uint8_t color) {
    const uint64_t word = kOnes * color;  // the same in either byte order
    if (n > 32) {
        std::memset(p, color, n);
    } else if (n >= 8) {
        std::memcpy(p, &word, 8);
        std::memcpy(p + n - 8, &word, 8);
        if (n > 16) {
            std::memcpy(p + 8, &word, 8);
            std::memcpy(p + n - 16, &word, 8);
        }
    } else if (n >= 4) {
        std::memcpy(p, &word, 4);
        std::memcpy(p + n - 4, &word, 4);
    } else if (n > 0) {
        p[0] = color;
        p[n / 2] = color;
        p[n - 1] = color;
    }
}

class FillCache {
public:
    // Blocks of 8 x 8 pixels, so a grid cell of 8 x 8 or 8 x 16 pixels is one or two blocks.
    static constexpr int kBlock = 8;

    // `width` and `height` are multiples of kBlock. The stamps start after `first_stamp` (a test
    // starts them near their last, to see them start again).
    FillCache(int width, int height, uint32_t first_stamp = 0);

    // SpanFill on the pixels as they are once settled.
    void Fill(std::span<uint8_t> pixels, int x, int y, uint8_t color, uint8_t border);
    // Prints the 8 x 8 block at (x, y), both multiples of kBlock: its rows `row(0)` to
    // `row(7)` (words of 8 pixels, the leftmost in the lowest byte) replace all its pixels.
    // `glyph`, not 0, names those rows (a glyph's block in a colour): a block that shows them
    // already is not made or read again.
    template <class Row>
    void Overwrite(std::span<uint8_t> pixels, int x, int y, uint32_t glyph, Row row) {
        uint8_t* p = &pixels[static_cast<std::size_t>(y * width_ + x)];
        const std::size_t stride = static_cast<std::size_t>(width_);
        if (glyphs_.empty()) {
            // Before the first fill there is nothing to note.
#pragma GCC unroll 8
            for (int i = 0; i < kBlock; ++i, p += stride) StoreWord(p, row(i));
            return;
        }
        // The stamps are 32 bits: at the last the page is settled before this print and they
        // start again.
        if (clock_ == std::numeric_limits<uint32_t>::max()) Restart(pixels);
        const std::size_t block = static_cast<std::size_t>(y / kBlock * block_columns_ + x / kBlock);
        // The same pixels again (a blank over blank, the pay table printed again) change nothing,
        // unless a fill waits to paint under them.
        const bool waited_on = row_waiting_[y / kBlock] == settles_;
        if (glyphs_[block] == glyph) {
            if (waited_on) Stamp(x, y);
            return;
        }
        glyphs_[block] = glyph;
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
        if ((differ && watched) || waited_on) Stamp(x, y);
        if (moved) {
            bordered_[block] = clock_;
            row_bordered_[y / kBlock] = clock_;
        }
    }
    // Overwrite of the blocks from (x, y) along the row, `rows` blocks deep, one column of them
    // for each character of `text`, the block of character c at depth d named `glyphs + d | c`,
    // for as many characters from the first as show their glyphs already (a field printed
    // again, as the pay table is): how many those are.
    std::size_t OverwriteShown(int x, int y, uint32_t glyphs, uint32_t depth_step, int rows, std::string_view text) {
        if (glyphs_.empty()) return 0;
        const std::size_t first = static_cast<std::size_t>(y / kBlock * block_columns_ + x / kBlock);
        std::size_t shown = 0;
        for (; shown < text.size(); ++shown) {
            const uint32_t c = static_cast<unsigned char>(text[shown]);
            int d = 0;
            while (d < rows && glyphs_[first + shown + static_cast<std::size_t>(d * block_columns_)] == ((glyphs + d * depth_step) | c)) ++d;
            if (d < rows) break;
        }
        // One stamp for all: it orders them only against the fills before them. At the last
        // stamp, Overwrite starts the stamps again.
        if (shown == 0 || clock_ == std::numeric_limits<uint32_t>::max()) return 0;
        bool stamped = false;
        for (int d = 0; d < rows; ++d) {
            if (row_waiting_[y / kBlock + d] != settles_) continue;
            if (!stamped) ++clock_;
            stamped = true;
            std::fill_n(&printed_[first + static_cast<std::size_t>(d * block_columns_)], shown, clock_);
            row_printed_[y / kBlock + d] = clock_;
        }
        return shown;
    }
    // Paints what the fills left to paint.
    void Settle(std::span<uint8_t> pixels);
    bool Settled() const { return waiting_.empty(); }
    // The pixels were all set anew: every region and everything waiting is dropped.
    void Forget();

private:
    struct Region {
        int x, y;  // the seed
        int top, bottom, left, right;
        int near_top, near_bottom, near_left, near_right;  // the blocks of its runs and border
        int seed_run;
        std::vector<FillRun> runs;
        // The first run in each row of blocks from the top one, and past the last.
        std::vector<int> block_row_start;
        // The runs next to run i, above and below: links[link_start[i]] to links[link_start[i + 1] - 1].
        std::vector<int> link_start, links;
        int uniform;                  // the colour of every pixel, or kMixed
        std::vector<int16_t> colors;  // when not uniform, each run's colour; kMixed: not one, or not known
        uint32_t stamp;               // what is known of it holds as of this stamp
        bool valid;
        int waiting;                  // the colour of a fill of the whole region still to paint, or kMixed
        uint32_t waiting_stamp;
        bool listed;                  // in waiting_
        int misses;                   // fills in a row that found it changed
        int shown;                    // the colour that all its pixels hold, if known, or kMixed
    };
    static constexpr int16_t kMixed = -1;

    // The region seeded at (x, y), or -1.
    int Find(int x, int y) const;
    // Whether what is known of `r` still holds; a print into it makes its colours unknown.
    bool Current(Region& r);
    void Replay(std::span<uint8_t> pixels, int index, uint8_t color);
    // For a region of mixed colours: whether the fill colours it whole; where it does not, the
    // runs it reaches are painted at once.
    bool Spreads(std::span<uint8_t> pixels, Region& r, uint8_t color);
    // The region of (x, y) as the pixels now are, in slot `index` (-1: a new one).
    void Remember(std::span<const uint8_t> pixels, int x, int y, int index);
    // Paints the fill waiting on `r`.
    void Paint(std::span<uint8_t> pixels, Region& r);
    // Makes the tables, every one zero.
    void MakeTables();
    // Notes a print into the block at (x, y): stamps it.
    void Stamp(int x, int y) {
        ++clock_;
        printed_[static_cast<std::size_t>(y / kBlock * block_columns_ + x / kBlock)] = clock_;
        row_printed_[y / kBlock] = clock_;
    }
    // The page settled, every region dropped and the stamps from 0 again.
    void Restart(std::span<uint8_t> pixels);
    // The blocks of the rectangle no longer show a glyph: a fill has painted into them.
    void Painted(int top, int bottom, int left, int right);

    // The tables, made at the first fill (a run that fills nothing has none), start zero
    // without being written.
    template <class T>
    using Zeroed = std::vector<T, ZeroedAllocator<T>>;

    int width_, height_;
    int block_columns_, block_rows_;
    int border_ = -1;  // the border of every region remembered
    bool dirty_ = false;  // a region or a glyph's name noted since the last Forget
    std::vector<Region> regions_;
    Zeroed<int> slots_;  // open addressing by seed: a region's index + 1, or 0
    std::vector<int> waiting_;
    // Stamps of the last print into each block and into each row of blocks, and of the last that
    // changed where the border is; 0: none.
    uint32_t clock_ = 0;
    Zeroed<uint32_t> printed_, bordered_, row_printed_, row_bordered_;
    // Settles so far, and for each row of blocks the count when a fill last waited on a region
    // in it.
    uint32_t settles_ = 0;
    std::vector<uint32_t> row_waiting_;
    Zeroed<uint32_t> glyphs_;  // the glyph each block shows, as Overwrite names it, or 0
    // Blocks of a region or its border: where a print that moves the border matters (a region
    // remembered later is known as the pixels are then).
    Zeroed<uint8_t> watched_;
};

}  // namespace keno
