#pragma once
// The one wait of the menus: for a mouse button or a key.
#include <string>

namespace keno {

enum class WaitForm {
    Menu,     // the key comes back upper-cased (a to z only)
    Picking,  // the key comes back as typed
};

// Shows the cursor (with a mouse), throws away the keys typed before, and polls the driver
// and the keyboard with no pause until a button is down or a key comes. Then the driver is
// reset, the cursor hidden and put back where the last poll found it. Returns "" for a click,
// else the key (which wins over a button in the same poll).
// Reads: mouse_present.  Writes: click_x, click_y, mouse_ax to mouse_dx.
std::string WaitForClickOrKey(WaitForm form);

}  // namespace keno
