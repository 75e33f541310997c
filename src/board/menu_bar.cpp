/*
 * Finds the menu box at a pixel column by scanning kMenuBar.
 */
#include "board/menu_bar.h"

namespace keno {

int BoxAtX(int x) {
    for (int n = 1; n <= static_cast<int>(kMenuBar.size()); ++n)
        if (x >= Box(n).first_x && x <= Box(n).last_x) return n;
    // Reached also between boxes, as at x = 100.
    return 0;
}

}  // namespace keno
