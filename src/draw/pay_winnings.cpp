#include "draw/pay_winnings.h"

#include <cstdint>
#include <string>

#include "board/colors.h"
#include "board/fields.h"
#include "board/sounds.h"
#include "draw/pay_table.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {
namespace {

constexpr int32_t kFastFrom = 100;  // wins from here on are counted at the fast pace
constexpr double kCountPause = 0.2;

// The sound of one step. The fast pace with the sound off has no wait at all.
void StepSound(bool fast) {
    const bool sound_on = game.sound_off == 0;
    if (sound_on) {
        Tone(kCountHz, fast ? game.speed / 2.0 : game.speed);
        Pause(kCountPause);
    } else if (!fast) {
        Pause(game.speed);
    }
}

}  // namespace

void PayWinnings() {
    int32_t win = WinAmount();
    int32_t paid = 0;
    int16_t flash_color = 0;
    int16_t winner_row = 0;
    const bool fast = win >= kFastFrom;
    while (win != 0) {
        flash_color = static_cast<int16_t>(flash_color < 15 ? flash_color + 1 : 0);
        --win;
        ++paid;
        ++game.credits;
        if (winner_row == 0 || winner_row >= kWinnerLastRow) winner_row = kWinnerColumn.row - 1;
        ++winner_row;
        PrintTextIn(AtRow(kWinnerColumn, winner_row), flash_color, "WINNER");
        StepSound(fast);
        PrintNumberIn(kCreditsField, kRed, game.credits);
        ShowPaid(kRed, paid);
    }
    for (int row = kWinnerColumn.row; row <= kWinnerLastRow; ++row) BlankField(AtRow(kWinnerColumn, row));
    PrintTextIn(kGameOverField, kYellow, "GAME OVER", LineEnd::Yes);
}

}  // namespace keno
