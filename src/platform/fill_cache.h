#pragma once
// The page's fills, remembered. A fill of a region seen before, whose border is as it was and
// whose colours are known, is not searched for again: its runs are painted from memory. And
// that painting waits until the pixels are next looked at (a wait of the game, where a window
// shows them, or a read), so that a region filled again, or printed over, before it is shown is
// painted only as it ends up.
//
// The pixels after PaintWaiting are always those that SpanFill and the prints would have made:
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
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/fill.h"
#include "platform/font.h"
#include "platform/zeroed_allocator.h"

namespace keno {

class FillCache {
public:
    // Blocks of 8 x 8 pixels, so a grid cell of 8 x 8 or 8 x 16 pixels is one or two blocks.
    static constexpr int kBlock = 8;

    // `width` and `height` are multiples of kBlock. The stamps start after `first_stamp` (a test
    // starts them near their last, to see them start again).
    FillCache(int width, int height, uint32_t first_stamp = 0);

    // SpanFill on the pixels as they are once the waiting fills are painted.
    void Fill(std::span<uint8_t> pixels, int x, int y, uint8_t color, uint8_t border);
    // Prints `text` from (x, y), both multiples of kBlock, one glyph of `font` in `color` to
    // each cell of 8 pixels across and font.height down: the glyph's set pixels take the colour,
    // the others 0. A font is known by its height (the page's two fonts differ in it).
    void Print(std::span<uint8_t> pixels, int x, int y, std::string_view text, const Font& font, uint8_t color);
    // Paints what the fills left to paint.
    void PaintWaiting(std::span<uint8_t> pixels);
    bool AnyWaiting() const { return !waiting_.empty(); }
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

    // What a print leaves in one block, so that a block known to show it already is not made
    // or read again: one character's glyph in a colour, of the font of that height, and which
    // 8 of the glyph's rows (0 the top ones, 1 the lower ones of a glyph of 16).
    struct GlyphBlock {
        uint8_t character, color, font_height, part;
        // As the table of what each block shows keeps it; never 0, which is no glyph.
        uint32_t Key() const {
            return uint32_t{character} | uint32_t{color} << 8 | uint32_t{part} << 16 | uint32_t{font_height} << 24;
        }
    };

    // The region seeded at (x, y), or -1.
    int Find(int x, int y) const;
    // Whether what is known of `r` still holds, no print having moved its border since; a
    // print into it makes its colours unknown.
    bool BorderUnmoved(Region& r);
    // The fill of region `index` worked out from what is known of it.
    void FillRemembered(std::span<uint8_t> pixels, int index, uint8_t color);
    // For a region of mixed colours: whether the fill colours it whole; where it does not, the
    // runs it reaches are painted at once.
    bool Spreads(std::span<uint8_t> pixels, Region& r, uint8_t color);
    // The region of (x, y) as the pixels now are, in slot `index` (-1: a new one).
    void Remember(std::span<const uint8_t> pixels, int x, int y, int index);
    // Paints the fill waiting on `r`.
    void Paint(std::span<uint8_t> pixels, Region& r);
    // Makes the tables, every one zero.
    void MakeTables();
    // Print's steps, inline in it since every character printed goes through them (defined
    // in fill_cache.cpp, the one file that calls them).
    // Overwrite prints into the 8 x 8 block at (x, y), both multiples of kBlock, the glyph rows from
    // `bits` (bit 7 the leftmost pixel) that `glyph` names, replacing all its pixels; a block
    // that shows them already is not made or read again.
    [[gnu::always_inline]] inline void Overwrite(std::span<uint8_t> pixels, int x, int y, GlyphBlock glyph, const uint8_t* bits);
    // Overwrite of the blocks from (x, y) along the row, font_height / kBlock deep, one column
    // of them for each character of `text`, for as many characters from the first as show
    // their glyphs already (a field printed again, as the pay table is): how many those are.
    [[gnu::always_inline]] inline std::size_t OverwriteShown(int x, int y, uint8_t color, uint8_t font_height, std::string_view text);
    // Stamps a print into the block at (x, y).
    [[gnu::always_inline]] inline void NotePrint(int x, int y);
    // The waiting fills painted, every region dropped and the stamps from 0 again.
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
    // Paintings of the waiting fills so far, and for each row of blocks the count when a fill
    // last waited on a region in it.
    uint32_t waits_painted_ = 0;
    std::vector<uint32_t> row_waiting_;
    Zeroed<uint32_t> glyphs_;  // the GlyphBlock::Key of what each block shows, or 0
    // Blocks of a region or its border: where a print that moves the border matters (a region
    // remembered later is known as the pixels are then).
    Zeroed<uint8_t> watched_;
};

}  // namespace keno
