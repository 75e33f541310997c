// The screen's operations: each acts on the current platform's page, and none waits.
#include "platform/platform.h"

namespace keno {

void SetGraphicsMode() {
    Platform& p = CurrentPlatform();
    // Checked before the page is touched, so a refused call leaves the page as it was.
    if (!p.vga) throw PlatformError(ErrorCode::IllegalFunctionCall, "SetGraphicsMode");
    p.page.SetGraphicsMode();
}

void SetTextGrid(int columns, int rows) { CurrentPlatform().page.SetTextGrid(columns, rows); }
void SetColor(int color) { CurrentPlatform().page.SetColor(color); }
void ClearScreen() { CurrentPlatform().page.ClearScreen(); }

// An argument left out reaches the page still empty; no default is filled in here.
void Locate(std::optional<int> row, std::optional<int> column, std::optional<int> cursor,
            std::optional<int> start, std::optional<int> stop) {
    CurrentPlatform().page.Locate(row, column, cursor, start, stop);
}

void PrintText(std::string_view text, LineEnd end) {
    CurrentPlatform().page.PrintText(text, end == LineEnd::Yes);
}

void PrintNumber(int32_t n, LineEnd end) { CurrentPlatform().page.PrintNumber(n, end == LineEnd::Yes); }

// The watch, when one is set, is given the page on both sides of the fill: Before must run while
// the old pixels are still there, After once the fill has returned.
void Paint(int x, int y, int color, int border) {
    Platform& p = CurrentPlatform();
    if (p.paint_watch) p.paint_watch->Before(p.page, x, y, color, border);
    p.page.Paint(x, y, color, border);
    if (p.paint_watch) p.paint_watch->After(p.page);
}

}  // namespace keno
