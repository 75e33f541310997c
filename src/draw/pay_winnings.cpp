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
        SetColor(flash_color);
        --win;
        ++paid;
        ++game.credits;
        if (winner_row == 0 || winner_row >= kWinnerLastRow) winner_row = kWinnerColumn.row - 1;
        ++winner_row;
        Locate(winner_row, kWinnerColumn.column);
        PrintText("WINNER");
        StepSound(fast);
        SetColor(kRed);
        Locate(kCreditsField.row, kCreditsField.column);
        PrintNumber(game.credits);
        Locate(kPaidField.row, kPaidField.column);
        PrintText("PAID");
        PrintNumber(paid);
    }
    for (int row = kWinnerColumn.row; row <= kWinnerLastRow; ++row) {
        Locate(row, kWinnerColumn.column);
        PrintText(std::string(kWinnerColumn.width, ' '));
    }
    SetColor(kYellow);
    Locate(kGameOverField.row, kGameOverField.column);
    PrintText("GAME OVER", LineEnd::Yes);
}

}  // namespace keno
