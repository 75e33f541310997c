#include "game/startup.h"

#include "board/board.h"
#include "board/centered_text.h"
#include "board/colors.h"
#include "draw/show_picks.h"
#include "input/mouse.h"
#include "menus/bet_menu.h"
#include "menus/main_menu.h"
#include "platform/platform.h"
#include "state/game_state.h"
#include "state/picks_file.h"

namespace keno {
namespace {

// One step of the display check under the trap: a platform error only clears vga_ok, and
// the start-up goes on with the next step.
template <typename Step>
void Trapped(Step step) {
    try {
        step();
    } catch (const PlatformError&) {
        ScreenErrorHandler();
    }
}

void WaitForKey() {
    FlushKeys();
    while (ReadKey().empty()) {
    }
}

void SetInitialState() {
    game.hits = 0;
    game.bet = 0;
    game.credits = kStartCredits;
    game.sound_off = 0;
    game.speed = 2;
}

// Without a suitable display the player is told so; one key ends the program.
[[noreturn]] void SorryNoVga() {
    Trapped([] { SetColor(kYellow); });
    Trapped([] { ClearScreen(); });
    Trapped([] { PrintCenteredLine("SORRY. You must have VGA to play this game."); });
    Trapped([] { PrintCenteredLine("Press any key to Continue..."); });
    WaitForKey();
    EndProgram();
}

void CheckDisplay() {
    game.vga_ok = -1;
    Trapped([] { SetGraphicsMode(); });
    if (game.vga_ok == 0) SorryNoVga();
    Trapped([] { SetColor(kYellow); });
    Trapped([] { ClearScreen(); });
    Trapped([] { PrintCenteredLine("VGA Detected..."); });
}

void Welcome() {
    DetectMouse(game.mouse_present);
    if (game.mouse_present != 0) {
        PrintCenteredLine("CLICK! or Press a key to Continue...");
        FlushKeys();
        std::string key;
        do {
            MouseStatus();
            key = ReadKey();
        } while (key.empty() && game.mouse_bx == 0);
        HideMouse();
    } else {
        PrintCenteredLine("Mouse not found so defaulting to keyboard.");
        PrintCenteredLine("Press a Key to Continue...");
        WaitForKey();
    }
}

}  // namespace

void ScreenErrorHandler() { game.vga_ok = 0; }

void MainSequence() {
    SetInitialState();
    ReadBoardLines();
    LoadPicks();
    CheckDisplay();
    Welcome();
    DrawBoard();
    ShowPicks();
    BetMenu();
    for (;;) MainMenu();
}

}  // namespace keno
