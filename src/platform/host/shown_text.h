#pragma once
// The page's text as the player sees it, for a backend that speaks it (the browser's live
// region) and for the session around the game, which reads what the game waits for from it:
// the text grid's characters that show on the page.
#include <string>
#include <vector>

namespace keno {

class Page;

// One UTF-8 string per row of the current grid: each cell's last printed character where some
// pixel of its cell still has the colour it was printed in, a blank where none was printed, it
// was printed in black (which erases) or the page has since been painted over it.
std::vector<std::string> ShownText(const Page& page);

// The same of `count` cells of one row from `column` (1-based, within the grid), in code page
// 437: what the board's own texts can be compared with.
std::string ShownCells(const Page& page, int row, int column, int count);

}  // namespace keno
