#include "menus/bet_menu.h"

#include <string>

#include "board/colors.h"
#include "board/fields.h"
#include "board/menu_bar.h"
#include "draw/pay_table.h"
#include "input/mouse.h"
#include "input/wait.h"
#include "menus/bar_faces.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {
namespace {

constexpr Face kBet = &MenuBox::bet;

// Printed over the main menu's labels; the blanks cover the sound state, Slower and Faster.
void ShowBetBar() {
    SetColor(kYellow);
    PrintLabels(kBet, 1, kMaxBet);
    BlankField(kSoundStateField);
    PrintLabels(kBet, kMaxBet + 1, kQuitBox);
    FillBoxes(kBet, 1, kQuitBox);
    PrintHotKeys(kBet, 1, kQuitBox);
}

// The box number is the bet.
int ChooseBet() {
    for (;;) {
        const int choice = MenuChoice(kBet, WaitForClickOrKey(WaitForm::Menu));
        if (choice == kQuitBox) {
            MouseReset();
            EndProgram();
        }
        if (choice == kBarEdge) return game.bet;
        if (choice != kNoBox) return choice;
        Beep();
    }
}

}  // namespace

void BetMenu() {
    ShowBetBar();
    game.bet = static_cast<int16_t>(ChooseBet());
    PrintNumberIn(kBetField, kWhite, game.bet);
    game.hits = 0;
    ShowHits();
    ShowPayTable();
}

}  // namespace keno
