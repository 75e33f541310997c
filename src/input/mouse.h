#pragma once
// The mouse wrapper over the driver: the register block lives in GameState, MouseCall hands
// it to the driver, and each routine below is one driver function the game needs.
#include <cstdint>

namespace keno {

void MouseCall();
void MouseStatus();
void MouseReset();
void ResetAndHideMouse();
void ShowMouse();
void HideMouse();
void MoveMouse();
// Throws away the keys typed so far.
void FlushKeys();
// Decides once at start-up whether the mouse is used and tells the player on the current row.
void DetectMouse(int16_t& present);

}  // namespace keno
