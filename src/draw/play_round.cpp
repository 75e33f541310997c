#include "draw/play_round.h"

#include "board/board.h"
#include "board/colors.h"
#include "board/fields.h"
#include "board/painting.h"
#include "board/sounds.h"
#include "draw/pay_winnings.h"
#include "draw/show_picks.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {
namespace {

// Printed in black after "PAID": its seven columns cover a paid count of five digits.
constexpr int32_t kPaidEraser = 10000;

bool DrawnBefore(int i) {
    for (int j = i - 1; j >= 1; --j)
        if (game.draws[j] == game.draws[i]) return true;
    return false;
}

bool IsPicked(int16_t number) {
    for (int i = 1; i <= game.pick_count; ++i)
        if (game.picks[i] == number) return true;
    return false;
}

}  // namespace

void ClearLastGame() {
    PrintTextIn(kGameOverField, kBlack, "GAME OVER", LineEnd::Yes);
    ClearBoard();
    ShowPicks();
    ClearMenuBar();
    ShowPaid(kBlack, kPaidEraser);
    game.hits = 0;
    ShowHits();
}

void ChargeBet() {
    SetColor(kWhite);
    for (int unit = 1; unit <= game.bet; ++unit) {
        --game.credits;
        if (game.sound_off == 0)
            Tone(kChargeHz, game.speed);
        else
            Pause(game.speed);
        Pause(game.speed / 2.0);
        PrintNumberIn(kCreditsField, kWhite, game.credits);
    }
    Pause(game.speed / 2.0);
}

void RevealNumbers() {
    for (int i = 1; i <= kDrawCount; ++i) {
        game.slot_index = static_cast<int16_t>(i);
        game.cell_number = game.draws[i];
        if (IsPicked(game.draws[i])) {
            game.cell_color = kHit;
            ++game.hits;
        } else {
            game.cell_color = kMiss;
        }
        Pause(game.speed / 2.0);
        PaintCell();
        PaintSlot();
    }
}

// Random x 80 is a single-precision product: done in double, some draws would come out
// differently.
int16_t DrawnNumber(float random) {
    const float scaled = random * static_cast<float>(kBoardNumbers);
    return static_cast<int16_t>(static_cast<int>(scaled) + 1);
}

// The seed is the single from Timer widened to a double.
void DrawNumbers() {
    for (int i = 1; i <= kDrawCount; ++i) {
        do {
            SeedRandom(static_cast<double>(Timer()));
            game.draws[i] = DrawnNumber(Random());
        } while (DrawnBefore(i));
    }
}

void PlayRound() {
    ClearLastGame();
    DrawNumbers();
    ChargeBet();
    RevealNumbers();
    PayWinnings();
}

}  // namespace keno
