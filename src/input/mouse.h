#pragma once
// The mouse wrapper over the driver: the register block lives in GameState, MouseCall hands
// it to the driver, and each routine below is one driver function the game needs.
#include <cstdint>

namespace keno {

// Each reads and writes the register block mouse_ax to mouse_dx.
// Hands the register block to the driver and takes back what it returns.
void MouseCall();
// Function 3: the buttons held in mouse_bx, the pointer in mouse_cx and mouse_dx.
void MouseStatus();
// Function 0 with all registers cleared: the cursor hidden and put in the middle.
void MouseReset();
// Function 0, then one hide more.
void ResetAndHideMouse();
// Function 1 twice: visible after a reset and a hide.
void ShowMouse();
// Function 2.
void HideMouse();
// Function 4: the pointer to (click_x, click_y).  Reads: click_x, click_y.
void MoveMouse();
// Throws away the keys typed so far.
void FlushKeys();
// Decides once at start-up whether the mouse is used and tells the player on the current
// row; a mouse that answers its reset gets its cursor shown.  Writes: present, mouse_*.
void DetectMouse(int16_t& present);

}  // namespace keno
