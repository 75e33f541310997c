#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/page.h"

namespace keno {

MouseRegisters MouseDriver::Call(MouseRegisters r) {
    if (!setup_.installed) return r;
    switch (r.ax) {
    case kMouseReset:
        r.ax = setup_.present ? -1 : 0;
        r.bx = setup_.present ? setup_.buttons : 0;
        visibility_ = -1;
        MoveTo(kPageWidth / 2, kPageHeight / 2);
        // Departure: a button still held at a reset reads as up until it is pressed again.
        // The game resets the driver after every wait, and a real click outlasts the step it
        // chose by far, so without this one click would end the next waits as well (picking
        // one cell ten times, or falling through from a menu box to the box under it).
        stale_ = held_;
        break;
    case kMouseShow: visibility_ = std::min(visibility_ + 1, 0); break;
    case kMouseHide: --visibility_; break;
    case kMouseStatus:
        r.bx = static_cast<int16_t>(setup_.present ? ((held_ & ~stale_) | pressed_) : 0);
        r.cx = static_cast<int16_t>(x_);
        r.dx = static_cast<int16_t>(y_);
        pressed_ = 0;
        break;
    case kMouseSetPosition: MoveTo(r.cx, r.dx); break;
    default: break;
    }
    return r;
}

void MouseDriver::MoveTo(int x, int y) {
    x_ = std::clamp(x, 0, kPageWidth - 1);
    y_ = std::clamp(y, 0, kPageHeight - 1);
}

void MouseDriver::Press(int buttons) {
    held_ |= buttons;
    if (!busy_) pressed_ |= buttons;
    stale_ &= ~buttons;
}

void MouseDriver::SetBusy(bool busy) {
    busy_ = busy;
    if (busy_) pressed_ = 0;
}

void MouseDriver::Release(int buttons) {
    held_ &= ~buttons;
    stale_ &= ~buttons;
}

}  // namespace keno
