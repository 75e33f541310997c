#include "draw/pay_winnings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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

// A count that the count-up prints again at every step: after the first print, only the
// characters that differ from the last are printed, which leaves the page as a whole print
// would (nothing else draws on the board while the win is counted, and a shorter number leaves
// the characters beyond it as they were either way).
class CountField {
public:
    explicit CountField(const Field& field) : field_(field) {}

    void Print(int color, int32_t n) {
        std::string now = ScreenNumber(n);
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (i < shown_.size() && now[i] == shown_[i]) continue;
            PrintTextIn({field_.row, field_.column + static_cast<int>(i), 1}, color, std::string_view(now).substr(i, 1));
        }
        shown_ = std::move(now);
    }

private:
    Field field_;
    std::string shown_;
};

}  // namespace

void PayWinnings() {
    int32_t win = WinAmount();
    int32_t paid = 0;
    int16_t flash_color = 0;
    int16_t winner_row = 0;
    const bool fast = win >= kFastFrom;
    // The credits, and the paid count after "PAID", which is printed once.
    CountField credits(kCreditsField);
    constexpr int kLabel = static_cast<int>(kPaidLabel.size());
    CountField paid_count({kPaidField.row, kPaidField.column + kLabel, kPaidField.width - kLabel});
    while (win != 0) {
        flash_color = static_cast<int16_t>(flash_color < 15 ? flash_color + 1 : 0);
        --win;
        ++paid;
        ++game.credits;
        if (winner_row == 0 || winner_row >= kWinnerLastRow) winner_row = kWinnerColumn.row - 1;
        ++winner_row;
        PrintTextIn(AtRow(kWinnerColumn, winner_row), flash_color, "WINNER");
        StepSound(fast);
        credits.Print(kRed, game.credits);
        if (paid == 1) PrintTextIn(kPaidField, kRed, kPaidLabel);
        paid_count.Print(kRed, paid);
    }
    for (int row = kWinnerColumn.row; row <= kWinnerLastRow; ++row) BlankField(AtRow(kWinnerColumn, row));
    PrintTextIn(kGameOverField, kYellow, "GAME OVER", LineEnd::Yes);
}

}  // namespace keno
