/*
 * Turns prints, fills and clears into pixels, and keeps beside them the character and colour last
 * printed in each cell. Prints, and in the ordinary build fills, go through the fill cache, which
 * may hold fills back until the pixels are read. PrintText splits its text by row, and PrintInRow
 * writes the pixels, the cells and the cursor for each part. Mode and grid changes clear the
 * pixels first, then rebuild the grid and home the cursor. Arguments out of range throw before any
 * state changes.
 */
#include "platform/page.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/error.h"
#ifdef KENO_REFERENCE_FILL
#include "platform/reference_fill.h"
#endif

namespace keno {
namespace {

void Require(bool ok, const char* where) {
    if (!ok) throw PlatformError(ErrorCode::IllegalFunctionCall, where);
}

bool IsColor(int c) { return c >= 0 && c <= 15; }

}  // namespace

// Negates in 64 bits, since -2147483648 has no positive int32_t counterpart. That value takes 12
// of the 16 characters: sign, ten digits, trailing blank.
std::string ScreenNumber(int32_t n) {
    std::array<char, 16> text{};
    text[0] = n < 0 ? '-' : ' ';
    char* end = std::to_chars(text.data() + 1, text.data() + text.size() - 1,
                              n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n)).ptr;
    *end++ = ' ';
    return std::string(text.data(), end);
}

// pixels_blank_ starts true, so this first reset writes no pixels and relies on the vector
// starting as zeros.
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
    // A cell's index depends on the column count, so text and ink are sized and blanked together
    // with it.
    text_.assign(static_cast<std::size_t>(columns * rows), '\0');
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
    std::fill(text_.begin(), text_.end(), '\0');
    std::fill(ink_.begin(), ink_.end(), uint8_t{0});
    cursor_row_ = 1;
    cursor_column_ = 1;
    ++generation_;
}

void Page::Locate(std::optional<int> row, std::optional<int> column, std::optional<int> cursor,
                  std::optional<int> start, std::optional<int> stop) {
    // All five are checked before one is stored, so a refused call leaves the cursor as it was;
    // start and stop have no further effect.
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
        // The cursor is within the row here, so at least one character fits and the loop ends.
        // Five characters from column 79 of 80 print as two, then three from column 1 of the next
        // row.
        const std::size_t fits = std::min(text.size(), static_cast<std::size_t>(columns_ - cursor_column_ + 1));
        PrintInRow(text.substr(0, fits));
        text.remove_prefix(fits);
        if (cursor_column_ > columns_) LineEnd();
    }
    if (line_end) LineEnd();
}

void Page::PrintNumber(int32_t n, bool line_end) { PrintText(ScreenNumber(n), line_end); }

void Page::PrintInRow(std::string_view text) {
    const int first = Cell(cursor_row_, cursor_column_);
    fills_.Print(pixels_, (cursor_column_ - 1) * 8, (cursor_row_ - 1) * font_->height, text, *font_,
                 static_cast<uint8_t>(color_));
    std::copy(text.begin(), text.end(), text_.begin() + first);
    std::fill_n(ink_.begin() + first, text.size(), static_cast<uint8_t>(color_));
    pixels_blank_ = false;
    generation_ += text.size();
    // May leave the cursor one past the last column, which PrintText must wrap before anything
    // else prints.
    cursor_column_ += static_cast<int>(text.size());
}

// The page never scrolls: a line end on the last row stays on that row.
void Page::LineEnd() {
    cursor_column_ = 1;
    cursor_row_ = std::min(cursor_row_ + 1, rows_);
}

void Page::Paint(int x, int y, int color, int border) {
    Require(IsColor(color) && IsColor(border), "Paint");
#ifdef KENO_REFERENCE_FILL
    // The build that bisects a drawing fault: the plain fill, so that the cache never learns a
    // region and every print is written straight to its pixels.
    ReferenceSpanFill(pixels_, kPageWidth, kPageHeight, x, y, static_cast<uint8_t>(color), static_cast<uint8_t>(border));
#else
    fills_.Fill(pixels_, x, y, static_cast<uint8_t>(color), static_cast<uint8_t>(border));
#endif
    // Set even if the fill changed nothing: a needless clear is harmless, a skipped one would
    // leave old pixels.
    pixels_blank_ = false;
    ++generation_;
}

}  // namespace keno
