#include "menus/sound_and_speed.h"

#include <algorithm>
#include <string_view>

#include "board/board.h"
#include "board/centered_text.h"
#include "board/colors.h"
#include "board/sounds.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {
namespace {

// The speed help, rows 4 to 8 of the top box, each centred; the blank line wipes row 5.
constexpr std::string_view kSpeedHelp[] = {
    "Point and Click! on Box to adj speed.",
    "                                     ",
    "Note: If at full speed, the",
    "Faster option will not be printed",
    "due to not being a valid option.",
};
constexpr int kSpeedHelpRow = 4, kSpeedHelpColumn = 40;

}  // namespace

int16_t SlowerSpeed(int16_t speed) {
    const int product = speed * 3;
    int result = product / 2;
    if (product % 2 != 0 && result % 2 != 0) ++result;  // x.5 goes to the even neighbour
    return static_cast<int16_t>(std::min(result, int{kMaxSpeed}));
}

int16_t FasterSpeed(int16_t speed) {
    const int product = speed * 2;
    return static_cast<int16_t>(product / 3 + (product % 3 == 2 ? 1 : 0));  // 1 gives 1 again
}

void AcknowledgeTone() { Tone(kAcknowledgeHz, 1); }

void ToggleSound() {
    AcknowledgeTone();
    game.sound_off = static_cast<int16_t>(~game.sound_off);
    ClearPayArea();
    SetColor(kLightRed);
    Locate(kSpeedHelpRow, kSpeedHelpColumn);
    for (std::string_view line : kSpeedHelp) PrintCenteredLine(line);
    ClearMenuBar();
}

}  // namespace keno
