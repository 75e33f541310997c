#include "board/board.h"

#include "board/board_text.h"
#include "board/colors.h"
#include "board/fields.h"
#include "board/menu_bar.h"
#include "board/painting.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {

void ReadBoardLines() {
    for (int i = 1; i <= kBoardLines; ++i) game.board_lines[i] = std::string(kBoardText[i - 1].view());
}

void DrawBoard() {
    SetGraphicsMode();
    SetColor(kYellow);
    SetTextGrid(80, 60);
    ClearScreen();
    Locate({}, {}, 0, 0, 7);
    for (int i = 1; i <= kBoardLines; ++i) {
        Locate({}, kBoardColumn);
        PrintText(game.board_lines[i], LineEnd::Yes);
    }
    ClearBoard();
    // Shows credits and bet without resetting them: the board is drawn once, right after
    // SetInitialState gave them their start values (200 and 0), which live there alone.
    PrintNumberIn(kCreditsField, kWhite, game.credits, LineEnd::Yes);
    PrintNumberIn(kBetField, kWhite, game.bet, LineEnd::Yes);
}

// The labels are yellow like the borders, so they are blanked before the fills, which
// neither cross nor repaint yellow; the red hot-key letters are repainted by the fills.
void ClearMenuBar() {
    SetColor(kYellow);
    for (const MenuBox& box : kMenuBar) BlankField({kLabelRow, box.main.label_column, box.blank_width});
    BlankField(kSoundStateField);
    for (const MenuBox& box : kMenuBar) Paint(box.seed.x, box.seed.y, kBlack, kBorderColor);
}

void ClearPayArea() {
    Paint(kTopBoxFillPoint.x, kTopBoxFillPoint.y, kLightBlue, kBorderColor);
    for (int row = kTopBoxLine.row; row <= kTopBoxLastRow; ++row) BlankField(AtRow(kTopBoxLine, row));
}

}  // namespace keno
