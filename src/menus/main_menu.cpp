/*
 * Draws the main bar from the sound and speed settings in the shared game state, then takes one
 * key or click at a time. Sound, and the choices that run a round or another menu, return, and the
 * next call draws the bar afresh. Speed changes and unmatched input stay in the loop.
 */
#include "menus/main_menu.h"

#include "board/board.h"
#include "board/colors.h"
#include "board/menu_bar.h"
#include "draw/play_round.h"
#include "input/wait.h"
#include "menus/bar_faces.h"
#include "menus/bet_menu.h"
#include "menus/pick_numbers.h"
#include "menus/sound_and_speed.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {
namespace {

constexpr Face kMain = &MenuBox::main;

// At full speed the Faster box stands empty: it could not make the game any faster.
void ShowMainBar() {
    // FasterSpeed cannot leave 1: 1 x 2 = 2, and 2 / 3 rounds back to 1.
    const int skip = game.speed == 1 ? kFasterBox : 0;
    ClearMenuBar();
    SetColor(kYellow);
    PrintLabels(kMain, kEraseBox, kSoundBox);
    FillBoxes(kMain, kEraseBox, kSoundBox);
    // ToggleSound flips all the bits, turning 0 into -1, so the test is against 0 and not for 1.
    PrintTextIn(kSoundStateField, kWhite, game.sound_off != 0 ? ": OFF :" : ": ON  :");
    SetColor(kYellow);
    PrintLabels(kMain, kSlowerBox, kQuitBox, skip);
    FillBoxes(kMain, kSlowerBox, kQuitBox);
    PrintHotKeys(kMain, kEraseBox, kQuitBox, skip);
}

}  // namespace

void MainMenu() {
    ShowMainBar();
    for (;;) {
        switch (MenuChoice(kMain, WaitForClickOrKey(WaitForm::Menu))) {
        case kBarEdge: return;
        case kEraseBox: PickNumbers(); return;
        case kStartBox:
            PlayRound();
            RoundEnded();
            return;
        case kBetBox: BetMenu(); return;
        case kSoundBox: ToggleSound(); return;
        case kSlowerBox:
            AcknowledgeTone();
            game.speed = SlowerSpeed(game.speed);
            break;
        case kFasterBox:
            AcknowledgeTone();
            game.speed = FasterSpeed(game.speed);
            break;
        case kQuitBox: EndProgram();
        default: Beep(); break;
        }
    }
}

}  // namespace keno
