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
constexpr int kCountHz = 850;
constexpr double kCountPause = 0.2;
constexpr std::string_view kPaidLabel = "PAID";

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

// A number field that the count-up prints again at every step: after the first print, only the
// characters that differ from the last are printed, which leaves the page as a whole print
// would (nothing else draws on the board while the win is counted, and a shorter number leaves
// the characters beyond it as they were either way).
class CountField {
public:
    CountField(int row, int column) : row_(row), column_(column) {}

    void Print(int32_t n) {
        std::string now = ScreenNumber(n);
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (i < shown_.size() && now[i] == shown_[i]) continue;
            Locate(row_, column_ + static_cast<int>(i));
            PrintText(std::string_view(now).substr(i, 1));
        }
        shown_ = std::move(now);
    }

private:
    int row_, column_;
    std::string shown_;
};

}  // namespace

void PayWinnings() {
    int32_t win = WinAmount();
    int32_t paid = 0;
    int16_t flash_color = 0;
    int16_t winner_row = 0;
    const bool fast = win >= kFastFrom;
    CountField credits(kCreditsField.row, kCreditsField.column);
    CountField paid_count(kPaidField.row, kPaidField.column + kPaidLabel.size());
    bool first = true;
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
        credits.Print(game.credits);
        if (first) {
            Locate(kPaidField.row, kPaidField.column);
            PrintText(kPaidLabel);
            first = false;
        }
        paid_count.Print(paid);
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
