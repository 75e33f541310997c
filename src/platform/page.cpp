#include "platform/page.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>

#include "platform/error.h"

namespace keno {
namespace {

void Require(bool ok, const char* where) {
    if (!ok) throw PlatformError(ErrorCode::IllegalFunctionCall, where);
}

bool IsColor(int c) { return c >= 0 && c <= 15; }

static_assert(std::endian::native == std::endian::little, "glyph rows are written as little-endian words");

// For each glyph row byte, the 8 pixels as one word: 0xFF where the bit is set, leftmost
// pixel (bit 7) in the lowest byte, as the page's pixels lie in memory.
constexpr std::array<uint64_t, 256> kGlyphMasks = [] {
    std::array<uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int x = 0; x < 8; ++x)
            if (bits & (0x80 >> x)) masks[bits] |= uint64_t{0xFF} << (8 * x);
    return masks;
}();

}  // namespace

std::string ScreenNumber(int32_t n) {
    std::array<char, 16> text{};
    text[0] = n < 0 ? '-' : ' ';
    char* end = std::to_chars(text.data() + 1, text.data() + text.size() - 1,
                              n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n)).ptr;
    *end++ = ' ';
    return std::string(text.data(), end);
}

Page::Page() : pixels_(kPageWidth * kPageHeight), font_(&Font8x16()) { ResetToStartScreen(); }

void Page::ResetToStartScreen() {
    ClearPixels();
    SetGrid(80, 25, Font8x16());
    color_ = 7;
    cursor_visible_ = true;
}

void Page::SetGraphicsMode() {
    ClearPixels();
    SetGrid(80, 30, Font8x16());
    color_ = 15;
}

void Page::SetTextGrid(int columns, int rows) {
    Require(columns == 80 && (rows == 30 || rows == 60), "SetTextGrid");
    ClearPixels();
    SetGrid(columns, rows, rows == 60 ? Font8x8() : Font8x16());
}

// The start-up's mode switch and clears follow one another on a page already blank.
void Page::ClearPixels() {
    fills_.Forget();
    if (!pixels_blank_) std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    pixels_blank_ = true;
}

void Page::SetGrid(int columns, int rows, const Font& font) {
    columns_ = columns;
    rows_ = rows;
    font_ = &font;
    text_.assign(columns * rows, 0);
    ink_.assign(columns * rows, 0);
    cursor_row_ = 1;
    cursor_column_ = 1;
    ++generation_;
}

void Page::SetColor(int color) {
    Require(IsColor(color), "SetColor");
    color_ = color;
}

void Page::ClearScreen() {
    ClearPixels();
    std::fill(text_.begin(), text_.end(), uint8_t{0});
    std::fill(ink_.begin(), ink_.end(), uint8_t{0});
    cursor_row_ = 1;
    cursor_column_ = 1;
    ++generation_;
}

void Page::Locate(std::optional<int> row, std::optional<int> column, std::optional<int> cursor,
                  std::optional<int> start, std::optional<int> stop) {
    Require(!row || (*row >= 1 && *row <= rows_), "Locate");
    Require(!column || (*column >= 1 && *column <= columns_), "Locate");
    Require(!cursor || *cursor == 0 || *cursor == 1, "Locate");
    Require(!start || (*start >= 0 && *start <= 31), "Locate");
    Require(!stop || (*stop >= 0 && *stop <= 31), "Locate");
    if (row) cursor_row_ = *row;
    if (column) cursor_column_ = *column;
    if (cursor) cursor_visible_ = *cursor != 0;
}

void Page::PrintText(std::string_view text, bool line_end) {
    // Row by row: a character printed in the last column moves the cursor to the next line.
    while (!text.empty()) {
        const std::size_t fits = std::min(text.size(), static_cast<std::size_t>(columns_ - cursor_column_ + 1));
        PrintInRow(text.substr(0, fits));
        text.remove_prefix(fits);
        if (cursor_column_ > columns_) LineEnd();
    }
    if (line_end) LineEnd();
}

void Page::PrintNumber(int32_t n, bool line_end) { PrintText(ScreenNumber(n), line_end); }

void Page::PrintInRow(std::string_view text) {
    const int height = font_->height;
    const int y0 = (cursor_row_ - 1) * height;
    // A glyph row is 8 pixels, written as one word: the ink where the glyph is set, 0 elsewhere.
    const uint64_t ink = uint64_t{0x0101010101010101} * static_cast<uint8_t>(color_);
    // Names a block's rows: the glyph, its colour, the font and which 8 of its rows.
    const uint32_t name = 1u << 16 | static_cast<uint32_t>(height == 16) << 14 | static_cast<uint32_t>(color_) << 8;
    constexpr uint32_t kLowerHalf = 1u << 13;
    const int first = Cell(cursor_row_, cursor_column_);
    const int x0 = (cursor_column_ - 1) * 8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        i += fills_.OverwriteShown(x0 + static_cast<int>(i) * 8, y0, name, kLowerHalf, height / FillCache::kBlock, text.substr(i));
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::array<uint8_t, 16>& glyph = font_->rows[c];
        for (int top = 0; top < height; top += FillCache::kBlock) {
            fills_.Overwrite(pixels_, x0 + static_cast<int>(i) * 8, y0 + top, (name + (top != 0 ? kLowerHalf : 0)) | c,
                             [&](int y) { return kGlyphMasks[glyph[top + y]] & ink; });
        }
    }
    std::copy(text.begin(), text.end(), text_.begin() + first);
    std::fill_n(ink_.begin() + first, text.size(), static_cast<uint8_t>(color_));
    pixels_blank_ = false;
    generation_ += text.size();
    cursor_column_ += static_cast<int>(text.size());
}

// The page never scrolls: a line end on the last row stays on that row.
void Page::LineEnd() {
    cursor_column_ = 1;
    cursor_row_ = std::min(cursor_row_ + 1, rows_);
}

namespace {
PaintWatch* paint_watch = nullptr;
}  // namespace

void WatchPaints(PaintWatch* watch) { paint_watch = watch; }

void Page::Paint(int x, int y, int color, int border) {
    Require(IsColor(color) && IsColor(border), "Paint");
    if (paint_watch) paint_watch->Before(*this, x, y, color, border);
    fills_.Fill(pixels_, x, y, static_cast<uint8_t>(color), static_cast<uint8_t>(border));
    pixels_blank_ = false;
    if (paint_watch) paint_watch->After(*this);
    ++generation_;
}

}  // namespace keno
