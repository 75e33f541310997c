#include "board/board.h"

#include <string>

#include "board/board_text.h"
#include "board/painting.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace keno {
namespace {

struct Blank {
    int row, column, width;
};

// What ClearMenuBar blanks before the fills: five columns cover the five-character labels
// and the first five of the six-character ones, whose last character is a blank.
constexpr Blank kMenuLabelBlanks[] = {{56, 7, 5},  {56, 17, 5}, {56, 27, 5}, {56, 37, 5},
                                      {57, 36, 7}, {56, 47, 6}, {56, 57, 6}, {56, 67, 6}};

}  // namespace

void ReadBoardLines() {
    for (int i = 1; i <= kBoardLines; ++i) game.board_lines[i] = std::string(kBoardText[i - 1].view());
}

void DrawBoard() {
    SetGraphicsMode();
    SetColor(14);
    SetTextGrid(80, 60);
    ClearScreen();
    Locate({}, {}, 0, 0, 7);
    for (int i = 1; i <= kBoardLines; ++i) {
        Locate({}, kBoardColumn);
        PrintText(game.board_lines[i], LineEnd::Yes);
    }
    ClearBoard();
    SetColor(15);
    game.credits = 200;
    Locate(50, 67);
    PrintNumber(game.credits, LineEnd::Yes);
    game.bet = 0;
    Locate(50, 8);
    PrintNumber(game.bet, LineEnd::Yes);
}

// The labels are yellow like the borders, so they are blanked before the fills, which
// neither cross nor repaint yellow; the red hot-key letters are repainted by the fills.
void ClearMenuBar() {
    SetColor(14);
    for (const Blank& b : kMenuLabelBlanks) {
        Locate(b.row, b.column);
        PrintText(std::string(b.width, ' '));
    }
    for (const Point& p : kMenuBoxFillPoints) Paint(p.x, p.y, 0, kBorderColor);
}

void ClearPayArea() {
    Paint(kTopBoxFillPoint.x, kTopBoxFillPoint.y, 9, kBorderColor);
    for (int row = 2; row <= 10; ++row) {
        Locate(row, 20);
        PrintText(std::string(41, ' '));
    }
}

}  // namespace keno
