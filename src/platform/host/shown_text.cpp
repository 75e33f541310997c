/*
 * Finds the text still visible by checking each grid cell's recorded character against the page's
 * pixels: ShownText goes row by row through ShownCells, which asks Shows about each cell.
 */
#include "platform/host/shown_text.h"

#include "platform/cp437.h"
#include "platform/page.h"

namespace keno {
namespace {

// Whether the character `c`, printed in `ink` in the cell at (row, column), shows.
bool Shows(const Page& page, int row, int column, unsigned char c, uint8_t ink) {
    if (c == 0 || c == ' ' || ink == 0) return false;
    const int wide = kPageWidth / page.Columns(), high = kPageHeight / page.Rows();
    // Rows and columns count from 1, pixels from 0: with cells 16 pixels high, row 2 covers y 16
    // to 31.
    for (int y = (row - 1) * high; y < row * high; ++y)
        for (int x = (column - 1) * wide; x < column * wide; ++x)
            if (page.Pixel(x, y) == ink) return true;
    return false;
}

}  // namespace

std::string ShownCells(const Page& page, int row, int column, int count) {
    const std::string_view text = page.TextRow(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
    // The ink is cut to the text's length, not to count, because substr stops at the row's end
    // while subspan must stay within it.
    const std::span<const uint8_t> ink = page.InkRow(row).subspan(static_cast<std::size_t>(column - 1), text.size());
    std::string chars(text.size(), ' ');
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Shows(page, row, column + static_cast<int>(i), static_cast<unsigned char>(text[i]), ink[i])) chars[i] = text[i];
    return chars;
}

std::vector<std::string> ShownText(const Page& page) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(page.Rows()));
    for (int row = 1; row <= page.Rows(); ++row) rows.push_back(Cp437ToUtf8(ShownCells(page, row, 1, page.Columns())));
    return rows;
}

}  // namespace keno
