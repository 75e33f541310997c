#pragma once
// The mouse wrapper over the driver: the register block lives in GameState, MouseCall hands
// it to the driver, and each routine below is one driver function the game needs.
#include <cstdint>

namespace keno {

// Each reads and writes the register block mouse_ax to mouse_dx.
// Hands the register block to the driver and takes back what it returns.
void MouseCall();
// kMouseStatus (3): the buttons held in mouse_bx, the pointer in mouse_cx and mouse_dx.
void MouseStatus();
// kMouseReset (0) with all registers cleared: the cursor hidden and put in the middle.
void MouseReset();
// kMouseReset (0), then one hide more.
void ResetAndHideMouse();
// kMouseShow (1) twice: visible after a reset and a hide.
void ShowMouse();
// kMouseHide (2).
void HideMouse();
// kMouseSetPosition (4): the pointer to (click_x, click_y).  Reads: click_x, click_y.
void MoveMouse();
// Throws away the keys typed so far.
void FlushKeys();
// Decides once at start-up whether the mouse is used and tells the player on the current
// row; a mouse that answers its reset gets its cursor shown.  Writes: present, mouse_*.
void DetectMouse(int16_t& present);

}  // namespace keno
