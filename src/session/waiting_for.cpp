#include "session/waiting_for.h"

#include "board/fields.h"
#include "platform/cp437.h"
#include "platform/page.h"
#include "platform/platform.h"
#include "platform/host/shown_text.h"
#include "state/game_state.h"

namespace keno {
namespace {

bool Shows(const Page& page, int row, int column, std::string_view text) {
    return ShownCells(page, row, column, static_cast<int>(text.size())) == text;
}

bool LabelShows(const Page& page, const BoxFace& face) {
    return Shows(page, kLabelRow, face.label_column, face.label);
}

std::string WithoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The report's key line stands on the row above the cursor, or on the cursor's row when it is
// the grid's last (the page never scrolls); its message on the row above that.
std::optional<int> ReportRow(const Page& page) {
    for (const int row : {page.CursorRow() - 1, page.CursorRow()})
        if (row >= 1 && page.CursorColumn() == 1 && Shows(page, row, 1, kReportKeyLine)) return row;
    return std::nullopt;
}

}  // namespace

bool BarShows(const Page& page, BoxFace MenuBox::*face) {
    return LabelShows(page, kMenuBar.front().*face) && LabelShows(page, kMenuBar.back().*face);
}

WaitBegan WaitingFor(const Page& page) {
    if (const std::optional<int> row = ReportRow(page)) {
        const std::string message = *row > 1 ? ShownCells(page, *row - 1, 1, page.Columns()) : "";
        return {WaitKind::Report, Cp437ToUtf8(WithoutTrailingBlanks(message))};
    }
    if (game.vga_ok == 0) return {WaitKind::NoDisplay};
    // Before the board the page has the graphics mode's grid, which has no menu bar row.
    if (page.Rows() < kLabelRow) return {WaitKind::Welcome};
    if (BarShows(page, &MenuBox::main)) return {WaitKind::MainMenu};
    if (BarShows(page, &MenuBox::bet)) return {WaitKind::BetMenu};
    if (BarShows(page, &MenuBox::pick)) return {WaitKind::Picking};
    // The keyboard entry blanks the bar and asks at the entry line ("? ").
    if (Shows(page, kEntryLine.row, kEntryLine.column, "?")) return {WaitKind::NumberEntry};
    return {WaitKind::Other};
}

}  // namespace keno
