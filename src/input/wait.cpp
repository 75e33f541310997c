/*
 * Polls mouse and keyboard together until either answers, leaving the pointer's position in game
 * for the caller.
 */
#include "input/wait.h"

#include "input/mouse.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {
namespace {

void UpperCase(std::string& key) {
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace

std::string WaitForClickOrKey(WaitForm form) {
    if (game.mouse_present != 0) ShowMouse();
    FlushKeys();
    std::string key;
    do {
        MouseStatus();
        // Copied at every poll because the reset after the loop clears the registers, and
        // MoveMouse needs the position.
        game.click_x = game.mouse_cx;
        game.click_y = game.mouse_dx;
        key = ReadKey();
        if (form == WaitForm::Menu) UpperCase(key);
    } while (game.mouse_bx == 0 && key.empty());
    ResetAndHideMouse();
    MoveMouse();
    return key;
}

}  // namespace keno
