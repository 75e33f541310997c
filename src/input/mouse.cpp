/*
 * Works the mouse through four register values kept in game: a routine puts its function number in
 * mouse_ax, and MouseCall replaces all four with the driver's answer. A register that a routine
 * does not set goes in with whatever the previous call left there.
 */
#include "input/mouse.h"

#include <string>

#include "board/centered_text.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {

void MouseCall() {
    const MouseRegisters out = MouseInterrupt({game.mouse_ax, game.mouse_bx, game.mouse_cx, game.mouse_dx});
    game.mouse_ax = out.ax;
    game.mouse_bx = out.bx;
    game.mouse_cx = out.cx;
    game.mouse_dx = out.dx;
}

void MouseStatus() {
    game.mouse_ax = kMouseStatus;
    MouseCall();
}

void MouseReset() {
    game.mouse_ax = kMouseReset;
    game.mouse_bx = game.mouse_cx = game.mouse_dx = 0;
    MouseCall();
}

void ResetAndHideMouse() {
    game.mouse_ax = kMouseReset;
    MouseCall();
    HideMouse();
}

// Two shows make the cursor visible after a reset and one hide.
void ShowMouse() {
    for (int i = 0; i < 2; ++i) {
        game.mouse_ax = kMouseShow;
        MouseCall();
    }
}

void HideMouse() {
    game.mouse_ax = kMouseHide;
    MouseCall();
}

void MoveMouse() {
    game.mouse_ax = kMouseSetPosition;
    game.mouse_bx = 0;
    // Taken from click_x and click_y, not the registers, which the reset and hide before this call
    // have overwritten.
    game.mouse_cx = game.click_x;
    game.mouse_dx = game.click_y;
    MouseCall();
}

void FlushKeys() {
    while (!ReadKey().empty()) {
    }
}

void DetectMouse(int16_t& present) {
    present = -1;
    if (!MouseDriverInstalled()) {
        present = 0;
        PrintCenteredLine("Can't Find Mouse-Driver -> SOFTWARE!");
        return;
    }
    game.mouse_ax = kMouseReset;
    MouseCall();
    // The reset answers in mouse_ax: 0 means no mouse, otherwise mouse_bx holds the button count
    // printed below.
    if (game.mouse_ax == 0) {
        PrintCenteredLine("Can't find Mouse-Driver - HARDWARE or Software!");
        present = 0;
        return;
    }
    PrintCenteredLine("A -" + std::to_string(game.mouse_bx) + "- BUTTON mouse is present");
    ShowMouse();
}

}  // namespace keno
