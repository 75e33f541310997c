#include "platform/host/shown_text.h"

#include "platform/cp437.h"
#include "platform/page.h"

namespace keno {
namespace {

bool Shows(const Page& page, int row, int column) {
    const unsigned char c = page.TextAt(row, column);
    const uint8_t ink = page.InkAt(row, column);
    if (c == 0 || c == ' ' || ink == 0) return false;
    const int wide = kPageWidth / page.Columns(), high = kPageHeight / page.Rows();
    for (int y = (row - 1) * high; y < row * high; ++y)
        for (int x = (column - 1) * wide; x < column * wide; ++x)
            if (page.Pixel(x, y) == ink) return true;
    return false;
}

}  // namespace

std::string ShownCells(const Page& page, int row, int column, int count) {
    std::string chars(static_cast<std::size_t>(count), ' ');
    for (int i = 0; i < count; ++i)
        if (Shows(page, row, column + i)) chars[static_cast<std::size_t>(i)] = static_cast<char>(page.TextAt(row, column + i));
    return chars;
}

std::vector<std::string> ShownText(const Page& page) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(page.Rows()));
    for (int row = 1; row <= page.Rows(); ++row) rows.push_back(Cp437ToUtf8(ShownCells(page, row, 1, page.Columns())));
    return rows;
}

}  // namespace keno
