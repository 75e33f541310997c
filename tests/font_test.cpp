// Tests of the two bitmap fonts: coverage, the placement of text glyphs in their cells, the
// exact strokes of the box-drawing glyphs, and that boxes drawn with them are closed regions
// for the board's flood fills.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace keno {
namespace {

// Where the box-drawing strokes lie in each font.
struct Geometry {
    const char* name;
    const Font& (*font)();
    int height;
    // The single stroke is one row thick, while its vertical counterpart is two columns thick,
    // columns 3 and 4 in both fonts.
    int single_row;  // row of the single horizontal stroke
    // Two blank rows lie between the double strokes in both fonts: rows 3 and 4 in 8x8, rows 7 and
    // 8 in 8x16.
    int double_top;  // rows of the two double horizontal strokes
    int double_bottom;
};

// The order matters: TextGlyphsSitInTheirCells pairs entry 0 with the 8-row layout and entry 1
// with the 16-row layout by index.
const Geometry kGeometries[] = {
    {"8x8", Font8x8, 8, 4, 2, 5},
    {"8x16", Font8x16, 16, 8, 6, 9},
};

// Bit 7 is the leftmost pixel, so x = 0 tests 0x80 and x = 7 tests 0x01. Neither code nor y is
// checked here; callers keep y below the font's height.
bool Lit(const Font& font, unsigned char code, int x, int y) {
    return (font.rows[code][y] & (0x80u >> x)) != 0;
}

// The arms of a box-drawing glyph, as bits.
constexpr unsigned kUp = 1, kDown = 2, kLeft = 4, kRight = 8;

// One table serves three uses: the coverage test, the edge test and the translation of UTF-8
// pictures in ToCodePage437.
struct BoxGlyph {
    unsigned char code;
    // Must be a character of three UTF-8 bytes, since ToCodePage437 compares three-byte slices
    // with it.
    const char* utf8;
    bool is_double;
    // The cell sides a stroke must reach. A side whose bit is clear must have a wholly blank edge.
    unsigned arms;
};

// A glyph added here gets the coverage and edge checks, but its exact pixels are checked only once
// it also has a rule in BoxGlyphsHaveExactStrokes, which keeps its own list.
const BoxGlyph kBoxGlyphs[] = {
    {0xB3, "│", false, kUp | kDown},
    {0xC4, "─", false, kLeft | kRight},
    {0xDA, "┌", false, kRight | kDown},
    {0xBF, "┐", false, kLeft | kDown},
    {0xC0, "└", false, kUp | kRight},
    {0xD9, "┘", false, kUp | kLeft},
    {0xC2, "┬", false, kLeft | kRight | kDown},
    {0xC1, "┴", false, kLeft | kRight | kUp},
    {0xC3, "├", false, kUp | kDown | kRight},
    {0xB4, "┤", false, kUp | kDown | kLeft},
    {0xC5, "┼", false, kUp | kDown | kLeft | kRight},
    {0xBA, "║", true, kUp | kDown},
    {0xCD, "═", true, kLeft | kRight},
    {0xC9, "╔", true, kRight | kDown},
    {0xBB, "╗", true, kLeft | kDown},
    {0xC8, "╚", true, kUp | kRight},
    {0xBC, "╝", true, kUp | kLeft},
    {0xCB, "╦", true, kLeft | kRight | kDown},
    {0xCA, "╩", true, kLeft | kRight | kUp},
    {0xCC, "╠", true, kUp | kDown | kRight},
    {0xB9, "╣", true, kUp | kDown | kLeft},
    {0xCE, "╬", true, kUp | kDown | kLeft | kRight},
};

TEST(FontTest, EveryRequiredCharacterHasAGlyph) {
    for (const Geometry& g : kGeometries) {
        SCOPED_TRACE(g.name);
        const Font& font = g.font();
        EXPECT_EQ(font.height, g.height);
        for (int code = 0x20; code <= 0x7E; ++code) {
            EXPECT_TRUE(font.has_glyph[code]) << "code " << code;
            bool any = false;
            for (int y = 0; y < font.height; ++y) any = any || font.rows[code][y] != 0;
            // Works both ways: the space must have no lit pixel, and every other printable
            // character must have at least one, so a glyph that is present but empty fails.
            EXPECT_EQ(any, code != ' ') << "code " << code << " lit pixels";
        }
        for (const BoxGlyph& box : kBoxGlyphs) {
            EXPECT_TRUE(font.has_glyph[box.code]) << box.utf8;
        }
        // Codes without a glyph must say so, which shows that has_glyph is not simply true for the
        // whole table.
        EXPECT_FALSE(font.has_glyph[0x00]);
        EXPECT_FALSE(font.has_glyph[0xFF]);
    }
}

// Text glyphs keep column 7 blank (the gap between letters), capitals and digits stand on
// the baseline with the same cap height, and only descenders use the rows below it.
TEST(FontTest, TextGlyphsSitInTheirCells) {
    struct Layout {
        // A reference into kGeometries, which outlives the test, so no copy is made and none can
        // dangle.
        const Geometry& geometry;
        // Rows counted from the top of the cell. Capitals fill rows 0 to 6 in 8x8 and 2 to 12 in
        // 8x16; descenders may go down to row 7 and row 14.
        int cap_top, baseline, last_descender_row;
    };
    const Layout layouts[] = {{kGeometries[0], 0, 6, 7}, {kGeometries[1], 2, 12, 14}};
    // Besides the letters with tails, this lists the punctuation that may go below the baseline.
    // Being listed only permits it: a listed character that stays above still passes.
    const std::string descenders = "gjpqy,;_|";
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.geometry.name);
        const Font& font = layout.geometry.font();
        for (int code = 0x21; code <= 0x7E; ++code) {
            const char c = static_cast<char>(code);
            // Start values outside the cell on opposite sides, so the first lit row sets both. A
            // glyph with no lit row keeps top at the height and bottom at -1, which fails the
            // equality checks below for a letter or digit.
            int top = font.height, bottom = -1;
            for (int y = 0; y < font.height; ++y) {
                if (font.rows[code][y] == 0) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            EXPECT_GE(top, layout.cap_top) << "'" << c << "'";
            const bool descends = descenders.find(c) != std::string::npos;
            EXPECT_LE(bottom, descends ? layout.last_descender_row : layout.baseline)
                << "'" << c << "'";
            // The underscore alone may light column 7; for the other characters a lit pixel there
            // would close the gap to the next letter.
            if (c != '_') {
                for (int y = 0; y < font.height; ++y) {
                    EXPECT_FALSE(Lit(font, code, 7, y)) << "'" << c << "' row " << y;
                }
            }
            // Equality here, where the checks above are only bounds: a capital or digit that is
            // too short fails as well. A Q whose tail went below the baseline would fail too, as Q
            // is not among the descenders.
            if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                EXPECT_EQ(top, layout.cap_top) << "'" << c << "'";
                EXPECT_EQ(bottom, layout.baseline) << "'" << c << "'";
            }
        }
    }
}

// Stroke pieces of the box-drawing glyphs, as (x, y) tests within one cell.
bool SingleVertical(int x) { return x == 3 || x == 4; }
// As a row byte these two columns are 0x20 | 0x04 = 0x24, the mask the edge test expects.
bool DoubleVertical(int x) { return x == 2 || x == 5; }
bool DoubleHorizontal(const Geometry& g, int y) { return y == g.double_top || y == g.double_bottom; }
// The four corner pieces a double-line crossing is made of.
bool UpperLeft(const Geometry& g, int x, int y) {
    // An L whose corner is at column 2 of the upper stroke, with arms leaving by the left and top
    // edges. In 8x8 it lights row 2 in columns 0 to 2 and column 2 in rows 0 to 2.
    return (y == g.double_top && x <= 2) || (x == 2 && y <= g.double_top);
}
// The mirror image of UpperLeft, with its corner at column 5: in 8x8, row 2 in columns 5 to 7 and
// column 5 in rows 0 to 2.
bool UpperRight(const Geometry& g, int x, int y) {
    return (y == g.double_top && x >= 5) || (x == 5 && y <= g.double_top);
}
// Its corner is on the lower stroke, so its arms leave by the left and bottom edges: in 8x8, row 5
// in columns 0 to 2 and column 2 in rows 5 to 7.
bool LowerLeft(const Geometry& g, int x, int y) {
    return (y == g.double_bottom && x <= 2) || (x == 2 && y >= g.double_bottom);
}
// The four pieces never touch one another: columns 3 and 4 and the rows between the two strokes
// stay blank.
bool LowerRight(const Geometry& g, int x, int y) {
    return (y == g.double_bottom && x >= 5) || (x == 5 && y >= g.double_bottom);
}

// Exact pixels of every box-drawing glyph: the board's boxes and their fills rely on them.
TEST(FontTest, BoxGlyphsHaveExactStrokes) {
    using Rule = bool (*)(const Geometry&, int x, int y);
    // The rules are lambdas without captures, because only those convert to a plain function
    // pointer; the stroke rows therefore come in through the Geometry argument, and one rule
    // serves both fonts.
    struct Case {
        unsigned char code;
        const char* utf8;
        Rule lit;
    };
    const Case cases[] = {
        {0xB3, "│", [](const Geometry&, int x, int) { return SingleVertical(x); }},
        {0xC4, "─", [](const Geometry& g, int, int y) { return y == g.single_row; }},
        {0xDA, "┌",
         [](const Geometry& g, int x, int y) {
             // The horizontal arm starts at column 3, the outer column of the vertical stroke, so
             // the corner is filled. In 8x8, row 4 lights columns 3 to 7 and rows 5 to 7 light
             // columns 3 and 4.
             return (y == g.single_row && x >= 3) || (SingleVertical(x) && y >= g.single_row);
         }},
        {0xBF, "┐",
         [](const Geometry& g, int x, int y) {
             // Opening to the left, the arm ends at column 4, the vertical stroke's right column,
             // instead of starting at column 3.
             return (y == g.single_row && x <= 4) || (SingleVertical(x) && y >= g.single_row);
         }},
        {0xC0, "└",
         [](const Geometry& g, int x, int y) {
             return (y == g.single_row && x >= 3) || (SingleVertical(x) && y <= g.single_row);
         }},
        {0xD9, "┘",
         [](const Geometry& g, int x, int y) {
             return (y == g.single_row && x <= 4) || (SingleVertical(x) && y <= g.single_row);
         }},
        {0xC2, "┬",
         [](const Geometry& g, int x, int y) {
             // The horizontal stroke crosses the whole cell and the vertical one hangs from it;
             // the rows above single_row stay blank.
             return y == g.single_row || (SingleVertical(x) && y >= g.single_row);
         }},
        {0xC1, "┴",
         [](const Geometry& g, int x, int y) {
             return y == g.single_row || (SingleVertical(x) && y <= g.single_row);
         }},
        {0xC3, "├",
         [](const Geometry& g, int x, int y) {
             // The vertical stroke runs the full height, so the arm's columns 3 and 4 overlap it
             // and only columns 5 to 7 add pixels.
             return SingleVertical(x) || (y == g.single_row && x >= 3);
         }},
        {0xB4, "┤",
         [](const Geometry& g, int x, int y) {
             return SingleVertical(x) || (y == g.single_row && x <= 4);
         }},
        {0xC5, "┼",
         [](const Geometry& g, int x, int y) { return SingleVertical(x) || y == g.single_row; }},
        {0xBA, "║", [](const Geometry&, int x, int) { return DoubleVertical(x); }},
        {0xCD, "═", [](const Geometry& g, int, int y) { return DoubleHorizontal(g, y); }},
        {0xC9, "╔",
         [](const Geometry& g, int x, int y) {
             // A double corner is an outer line and a separate inner one. In 8x8 the outer line
             // turns at column 2, row 2, and the inner piece at column 5, row 5, with a blank
             // channel between them.
             return (y == g.double_top && x >= 2) || (x == 2 && y >= g.double_top) ||
                    LowerRight(g, x, y);
         }},
        {0xBB, "╗",
         [](const Geometry& g, int x, int y) {
             return (y == g.double_top && x <= 5) || (x == 5 && y >= g.double_top) ||
                    LowerLeft(g, x, y);
         }},
        {0xC8, "╚",
         [](const Geometry& g, int x, int y) {
             // Here the outer line turns on the lower stroke at column 2, and the inner corner is
             // the upper right piece, nearest the inside of the box.
             return (y == g.double_bottom && x >= 2) || (x == 2 && y <= g.double_bottom) ||
                    UpperRight(g, x, y);
         }},
        {0xBC, "╝",
         [](const Geometry& g, int x, int y) {
             return (y == g.double_bottom && x <= 5) || (x == 5 && y <= g.double_bottom) ||
                    UpperLeft(g, x, y);
         }},
        {0xCB, "╦",
         [](const Geometry& g, int x, int y) {
             // The upper stroke is unbroken, but the lower one is missing in columns 3 and 4,
             // where the channel of the downward arm opens into the horizontal one.
             return y == g.double_top || LowerLeft(g, x, y) || LowerRight(g, x, y);
         }},
        {0xCA, "╩",
         [](const Geometry& g, int x, int y) {
             return y == g.double_bottom || UpperLeft(g, x, y) || UpperRight(g, x, y);
         }},
        {0xCC, "╠",
         [](const Geometry& g, int x, int y) {
             // The left line is whole; the right one breaks between the two horizontal strokes, at
             // rows 3 and 4 in 8x8, to let the channel through.
             return x == 2 || UpperRight(g, x, y) || LowerRight(g, x, y);
         }},
        {0xB9, "╣",
         [](const Geometry& g, int x, int y) {
             return x == 5 || UpperLeft(g, x, y) || LowerLeft(g, x, y);
         }},
        {0xCE, "╬",
         [](const Geometry& g, int x, int y) {
             // No line crosses the centre: just the four corner pieces are lit, so the channels
             // between the double lines meet there.
             return UpperLeft(g, x, y) || UpperRight(g, x, y) || LowerLeft(g, x, y) ||
                    LowerRight(g, x, y);
         }},
    };
    for (const Geometry& g : kGeometries) {
        const Font& font = g.font();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(g.name) + " " + c.utf8);
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Compares unlit pixels too, so a stray pixel fails just as a missing one
                    // does.
                    EXPECT_EQ(Lit(font, c.code, x, y), c.lit(g, x, y)) << "x " << x << " y " << y;
                }
            }
        }
    }
}

// Every stroke that leaves a box glyph crosses the cell edge exactly where the neighbouring
// glyph's stroke enters, so lines join without gaps or steps; edges without an arm are blank.
TEST(FontTest, BoxGlyphStrokesMeetTheirNeighbours) {
    for (const Geometry& g : kGeometries) {
        const Font& font = g.font();
        for (const BoxGlyph& box : kBoxGlyphs) {
            SCOPED_TRACE(std::string(g.name) + " " + box.utf8);
            // Bits within a row byte, with column 0 in bit 7: columns 3 and 4 are 0x10 | 0x08 =
            // 0x18.
            const uint8_t vertical = box.is_double ? 0x24 : 0x18;  // columns 2,5 or 3,4
            // Here bit y stands for row y, unlike the row bytes. In 8x8 the double strokes give (1
            // << 2) | (1 << 5) = 0x24 and the single one 1 << 4 = 0x10.
            const uint32_t horizontal =
                box.is_double ? (1u << g.double_top) | (1u << g.double_bottom) : 1u << g.single_row;
            // Columns 0 and 7 are gathered into one bit per row, so each edge can be compared in
            // one step; 32 bits are ample for 16 rows.
            uint32_t left_edge = 0, right_edge = 0;
            for (int y = 0; y < g.height; ++y) {
                if (Lit(font, box.code, 0, y)) left_edge |= 1u << y;
                if (Lit(font, box.code, 7, y)) right_edge |= 1u << y;
            }
            // Top and bottom edges are held to the same mask, and so are left and right. That is
            // what makes any two glyphs of the same line style meet, without trying each pair.
            EXPECT_EQ(font.rows[box.code][0], (box.arms & kUp) ? vertical : 0);
            EXPECT_EQ(font.rows[box.code][g.height - 1], (box.arms & kDown) ? vertical : 0);
            EXPECT_EQ(left_edge, (box.arms & kLeft) ? horizontal : 0u);
            EXPECT_EQ(right_edge, (box.arms & kRight) ? horizontal : 0u);
        }
    }
}

// A picture of text drawn in a font, one byte per pixel, with a blank cell of margin
// around the text so that the outside of a box is one connected region.
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> lit;
    // Rows are stored one after another from the top. The position is not checked, so callers must
    // stay inside the canvas.
    bool At(int x, int y) const { return lit[static_cast<size_t>(y * width + x)] != 0; }
};

// The code page 437 bytes of a line written in UTF-8 with spaces and box-drawing characters.
std::vector<unsigned char> ToCodePage437(const std::string& utf8) {
    std::vector<unsigned char> codes;
    // The loop has no step of its own: a space advances one byte and a box character three.
    for (size_t i = 0; i < utf8.size();) {
        if (utf8[i] == ' ') {
            codes.push_back(' ');
            ++i;
            continue;
        }
        const std::string ch = utf8.substr(i, 3);  // box-drawing characters are 3 bytes long
        bool found = false;
        for (const BoxGlyph& box : kBoxGlyphs) {
            if (ch == box.utf8) {
                codes.push_back(box.code);
                found = true;
            }
        }
        // EXPECT and not ASSERT, as a fatal assertion can't be used in a function that returns a
        // value. An unknown character fails the test, is left out of the result and is skipped as
        // three bytes.
        EXPECT_TRUE(found) << "unexpected character in \"" << utf8 << "\"";
        i += 3;
    }
    return codes;
}

Canvas Render(const Font& font, const std::vector<std::string>& lines) {
    std::vector<std::vector<unsigned char>> text;
    size_t columns = 0;
    for (const std::string& line : lines) {
        text.push_back(ToCodePage437(line));
        columns = std::max(columns, text.back().size());
    }
    Canvas canvas;
    // Two cells more than the widest line, one for each side. The single box, 5 cells by 3, gives
    // 8 * 7 = 56 by 8 * 5 = 40 pixels in 8x8. Shorter lines would leave blank cells at their
    // right.
    canvas.width = 8 * (static_cast<int>(columns) + 2);
    canvas.height = font.height * (static_cast<int>(text.size()) + 2);
    canvas.lit.assign(static_cast<size_t>(canvas.width * canvas.height), 0);
    for (size_t row = 0; row < text.size(); ++row) {
        for (size_t column = 0; column < text[row].size(); ++column) {
            const unsigned char code = text[row][column];
            for (int y = 0; y < font.height; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // The added 1 steps over the margin cell, so text cell 0 starts at pixel 8.
                    const int px = 8 * (static_cast<int>(column) + 1) + x;
                    const int py = font.height * (static_cast<int>(row) + 1) + y;
                    canvas.lit[static_cast<size_t>(py * canvas.width + px)] =
                        Lit(font, code, x, y) ? 1 : 0;
                }
            }
        }
    }
    return canvas;
}

// 4-connected flood fill over unlit pixels; returns the pixels reached.
std::vector<bool> Fill(const Canvas& canvas, int x, int y) {
    std::vector<bool> reached(canvas.lit.size(), false);
    // An explicit stack in place of recursion keeps a large region from using up the call stack.
    std::vector<std::pair<int, int>> stack = {{x, y}};
    while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        // Must come before the index is computed: neighbours are pushed unchecked, and x = -1
        // would otherwise land on the end of the row above.
        if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) continue;
        const size_t i = static_cast<size_t>(py * canvas.width + px);
        // A pixel can be pushed by several neighbours, and the reached test makes the later visits
        // end here, so the loop terminates. A lit starting pixel gives an empty result.
        if (reached[i] || canvas.lit[i] != 0) continue;
        reached[i] = true;
        // Diagonal neighbours are left out, so lines that touch only at pixel corners still hold
        // the fill.
        stack.push_back({px + 1, py});
        stack.push_back({px - 1, py});
        stack.push_back({px, py + 1});
        stack.push_back({px, py - 1});
    }
    return reached;
}

// A fill started inside one compartment of a box covers exactly that compartment's inside:
// it neither leaks into the next compartment or out of the box, nor is it cut short. The
// right half of a vertical line's cell (pixel column 7) belongs to the compartment on its
// right.
TEST(FontTest, BoxesAreClosedForFloodFills) {
    struct Compartment {
        // Adjoining compartments share their line cells: in the single box the first ends at
        // column 2, where the second begins.
        int left, top, right, bottom;  // text cells of the compartment's corner glyphs
    };
    struct Box {
        const char* name;
        bool is_double;
        std::vector<std::string> lines;
        std::vector<Compartment> compartments;
    };
    const Box boxes[] = {
        {"single",
         false,
         {"┌─┬─┐",
          "│ │ │",
          "└─┴─┘"},
         {{0, 0, 2, 2}, {2, 0, 4, 2}}},
        {"double",
         true,
         {"╔══╦══╗",
          "║  ║  ║",
          "╠══╬══╣",
          "║  ║  ║",
          "╚══╩══╝"},
         {{0, 0, 3, 2}, {3, 0, 6, 2}, {0, 2, 3, 4}, {3, 2, 6, 4}}},
    };
    for (const Geometry& g : kGeometries) {
        const Font& font = g.font();
        for (const Box& box : boxes) {
            const Canvas canvas = Render(font, box.lines);
            for (const Compartment& c : box.compartments) {
                SCOPED_TRACE(std::string(g.name) + " " + box.name + " compartment at cell " +
                             std::to_string(c.left) + "," + std::to_string(c.top));
                // The inside, in canvas pixels (the text starts one cell in).
                const int x0 = 8 * (c.left + 1) + (box.is_double ? 6 : 5);
                // The last column before the right-hand line. In the single box's first
                // compartment, 8x8, the left stroke ends at pixel 12 and the right one starts at
                // 27, so the inside is x0 = 13 to x1 = 26. A double line starts one column earlier
                // in its cell, hence 1 and not 2.
                const int x1 = 8 * (c.right + 1) + (box.is_double ? 1 : 2);
                // One row below the top line's lowest stroke; for the same compartment, 8 * 1 + 4
                // + 1 = 13.
                const int y0 =
                    g.height * (c.top + 1) + (box.is_double ? g.double_bottom : g.single_row) + 1;
                // One row above the bottom line's highest stroke, here 8 * 3 + 4 - 1 = 27, which
                // makes the inside 14 by 15, or 210 pixels.
                const int y1 =
                    g.height * (c.bottom + 1) + (box.is_double ? g.double_top : g.single_row) - 1;
                const int seed_x = (x0 + x1) / 2, seed_y = (y0 + y1) / 2;
                // Fatal, because a fill from a lit pixel reaches nothing and the counts below
                // would then tell nothing about the box.
                ASSERT_FALSE(canvas.At(seed_x, seed_y));

                const std::vector<bool> reached = Fill(canvas, seed_x, seed_y);
                int outside = 0, inside = 0;
                for (int y = 0; y < canvas.height; ++y) {
                    for (int x = 0; x < canvas.width; ++x) {
                        const bool in_rect = x >= x0 && x <= x1 && y >= y0 && y <= y1;
                        if (reached[static_cast<size_t>(y * canvas.width + x)]) {
                            ++(in_rect ? inside : outside);
                        }
                    }
                }
                // The two counts are needed together: nothing reached outside, and as many pixels
                // inside as the rectangle holds, mean that the fill is exactly the rectangle.
                EXPECT_EQ(outside, 0) << "the fill leaked out of its compartment";
                EXPECT_EQ(inside, (x1 - x0 + 1) * (y1 - y0 + 1)) << "the fill was cut short";

                // Column 7, row 4 of the vertical line cell on the compartment's left.
                const int line_x = 8 * (c.left + 1) + 7;
                // The margin and the corner's own cell make the 2, so this is the first text row
                // under the top line. In the example the point is 15, 20, within the inside.
                const int line_y = g.height * (c.top + 2) + 4;
                EXPECT_TRUE(reached[static_cast<size_t>(line_y * canvas.width + line_x)]);
            }
        }
    }
}

TEST(FontTest, BuildFontPacksRowsWithColumnZeroInBitSeven) {
    // The rows are lopsided on purpose: a reversed bit order would turn 0x80 into 0x01 and 0x40
    // into 0x02. The second glyph has a code above 0x7F, so indexing past the ASCII range is
    // covered too.
    const GlyphArt glyphs[] = {
        {'A', {"#.......", ".......#", "##....##", "........", "########", "#.#.#.#.", "........",
               ".#......"}},
        {0xC4, {"........", "........", "........", "........", "########", "........", "........",
                "........"}},
    };
    const Font font = BuildFont(8, glyphs, 2);
    EXPECT_EQ(font.height, 8);
    // Each byte reads its row from the left, so "##....##" is 0xC3 and "#.#.#.#." is 0xAA.
    const std::array<uint8_t, 8> expected = {0x80, 0x01, 0xC3, 0x00, 0xFF, 0xAA, 0x00, 0x40};
    for (int y = 0; y < 8; ++y) EXPECT_EQ(font.rows['A'][y], expected[y]) << "row " << y;
    EXPECT_EQ(font.rows[0xC4][4], 0xFF);
    EXPECT_TRUE(font.has_glyph['A']);
    EXPECT_TRUE(font.has_glyph[0xC4]);
    EXPECT_FALSE(font.has_glyph['B']);
    // Goes through 16 rows although this font has 8, so the storage beyond its height must be zero
    // as well.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(font.rows['B'][y], 0);
}

TEST(FontDeathTest, BuildFontAbortsOnAMalformedGlyphAndNamesIt) {
    const char* const b = "........";
    struct Case {
        const char* what;
        // Room for two because the duplicate case needs both; count tells BuildFont how many to
        // read, and the other cases leave the second entry empty.
        GlyphArt glyphs[2];
        int count;
    };
    // Each case breaks one rule for a font of height 8, and in each the glyph at fault is 'A', so
    // one expected message fits them all.
    const Case cases[] = {
        {"short row", {{'A', {b, b, b, ".......", b, b, b, b}}}, 1},
        {"long row", {{'A', {b, b, b, b, b, b, b, ".........."}}}, 1},
        {"unknown mark", {{'A', {b, b, "...x....", b, b, b, b, b}}}, 1},
        {"missing row", {{'A', {b, b, b, b, b, b, b}}}, 1},
        {"extra row", {{'A', {b, b, b, b, b, b, b, b, b}}}, 1},
        {"duplicate", {{'A', {b, b, b, b, b, b, b, b}}, {'A', {b, b, b, b, b, b, b, b}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call runs in a child process, so its abort does not stop the loop. The pattern is
        // matched against the child's error output, which must contain 0x41, the code of 'A';
        // dying without naming the glyph fails.
        EXPECT_DEATH(BuildFont(8, c.glyphs, c.count), "0x41");
    }
}

}  // namespace
}  // namespace keno
