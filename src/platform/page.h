#pragma once
// The screen: one 640 x 480 page of 16 colour indices with a text grid laid over it.
// Printing is opaque (a character replaces its whole cell), the page never scrolls, and
// the fill is the row-by-row span fill whose boundaries are the board's yellow lines.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fill_cache.h"
#include "platform/font.h"
#include "platform/zeroed_allocator.h"

namespace keno {

inline constexpr int kPageWidth = 640;
inline constexpr int kPageHeight = 480;

class Page {
public:
    Page();

    // The screen as it is before the graphics mode switch: black, an 80 x 25 grid of 8 x 16 cells.
    void ResetToStartScreen();
    // 640 x 480 in 16 colours, page cleared, 80 x 30 grid of 8 x 16 cells.
    void SetGraphicsMode();
    // 80 x 30 (8 x 16 cells) or 80 x 60 (8 x 8 cells); the page is cleared.
    void SetTextGrid(int columns, int rows);
    void SetColor(int color);
    void ClearScreen();
    void Locate(std::optional<int> row, std::optional<int> column,
                std::optional<int> cursor = {}, std::optional<int> start = {},
                std::optional<int> stop = {});
    // `text` is code page 437.
    void PrintText(std::string_view text, bool line_end);
    void PrintNumber(int32_t n, bool line_end);
    void Paint(int x, int y, int color, int border);

    uint8_t Pixel(int x, int y) const {
        PaintWaitingFills();
        return pixels_[y * kPageWidth + x];
    }
    std::span<const uint8_t> Pixels() const {
        PaintWaitingFills();
        return pixels_;
    }
    // Paints what the fills left to paint until the page is looked at (fill_cache.h): at each
    // wait of the game, where a window shows the page, and at every read of its pixels.
    void PaintWaitingFills() const {
        if (fills_.AnyWaiting()) fills_.PaintWaiting(pixels_);
    }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int CursorRow() const { return cursor_row_; }
    int CursorColumn() const { return cursor_column_; }
    int Color() const { return color_; }
    bool CursorVisible() const { return cursor_visible_; }
    // The last character printed in each cell (0 where none was) and the colour it had.
    unsigned char TextAt(int row, int column) const { return static_cast<unsigned char>(text_[Cell(row, column)]); }
    uint8_t InkAt(int row, int column) const { return ink_[Cell(row, column)]; }
    // The same for a whole row of the grid, its cells from the first column on: the text in
    // code page 437.
    std::string_view TextRow(int row) const { return std::string_view(text_).substr(Cell(row, 1), columns_); }
    std::span<const uint8_t> InkRow(int row) const { return {ink_.data() + Cell(row, 1), static_cast<std::size_t>(columns_)}; }
    // Rises with every change of the pixels, so a backend presents only what changed.
    uint64_t Generation() const { return generation_; }

private:
    int Cell(int row, int column) const { return (row - 1) * columns_ + (column - 1); }
    void SetGrid(int columns, int rows, const Font& font);
    void ClearPixels();
    // Prints `text` from the cursor on, all of it in the cursor's row; the cursor moves on.
    void PrintInRow(std::string_view text);
    void LineEnd();

    // Mutable for PaintWaitingFills: the pixels a read sees are those the page already stands
    // for.
    mutable std::vector<uint8_t, ZeroedAllocator<uint8_t>> pixels_;
    mutable FillCache fills_{kPageWidth, kPageHeight};
    bool pixels_blank_ = true;  // every pixel 0, so that a clear has nothing to write
    std::string text_;
    std::vector<uint8_t> ink_;
    const Font* font_;
    int columns_ = 80;
    int rows_ = 25;
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    int color_ = 7;
    bool cursor_visible_ = true;
    uint64_t generation_ = 0;
};

// The screen number format: a blank (or "-"), the digits, one trailing blank.
std::string ScreenNumber(int32_t n);

}  // namespace keno
