#include "board/board.h"

#include <string>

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
    SetColor(kWhite);
    game.credits = kStartCredits;
    Locate(kCreditsField.row, kCreditsField.column);
    PrintNumber(game.credits, LineEnd::Yes);
    game.bet = 0;
    Locate(kBetField.row, kBetField.column);
    PrintNumber(game.bet, LineEnd::Yes);
}

// The labels are yellow like the borders, so they are blanked before the fills, which
// neither cross nor repaint yellow; the red hot-key letters are repainted by the fills.
void ClearMenuBar() {
    SetColor(kYellow);
    for (const MenuBox& box : kMenuBar) {
        Locate(kLabelRow, box.main.label_column);
        PrintText(std::string(box.blank_width, ' '));
    }
    Locate(kSoundStateRow, kSoundStateColumn);
    PrintText(std::string(kSoundStateWidth, ' '));
    for (const MenuBox& box : kMenuBar) Paint(box.seed.x, box.seed.y, kBlack, kBorderColor);
}

void ClearPayArea() {
    Paint(kTopBoxFillPoint.x, kTopBoxFillPoint.y, kLightBlue, kBorderColor);
    for (int row = kTopBoxFirstRow; row <= kTopBoxLastRow; ++row) {
        Locate(row, kTopBoxColumn);
        PrintText(std::string(kTopBoxWidth, ' '));
    }
}

}  // namespace keno
