#pragma once
// The mouse driver as the game reaches it: one call with four 16-bit registers, the function
// in AX. Backends report the pointer through MoveTo, Press and Release.
#include <cstdint>

namespace keno {

// The driver functions the game calls, by their numbers in AX.
inline constexpr int16_t kMouseReset = 0, kMouseShow = 1, kMouseHide = 2, kMouseStatus = 3,
                         kMouseSetPosition = 4;

struct MouseRegisters {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

struct MouseSetup {
    bool installed = true;  // false: no driver at all
    bool present = true;    // false: a driver whose reset finds no mouse
    int16_t buttons = 2;    // what the reset reports in BX
    bool operator==(const MouseSetup&) const = default;
};

class MouseDriver {
public:
    explicit MouseDriver(MouseSetup setup = {}) : setup_(setup) {}

    bool Installed() const { return setup_.installed; }
    // One driver call. Without a driver the registers come back unchanged.
    MouseRegisters Call(MouseRegisters in);

    // The pointer, in page pixels (clamped to the page).
    void MoveTo(int x, int y);
    // Departure: a press is reported by the next status call even when the button is
    // released before it, so that a quick click is never lost between two polls; a driver
    // reports only the buttons held. That holds only while the game polls: a press while it
    // is busy, or one not yet reported when it gets busy, is reported only while its button
    // is held, as a driver reports it, so that a click the game could not take is not
    // carried out later (the keys typed while it is busy are thrown away too).
    void Press(int buttons);
    void Release(int buttons);
    // The game is busy (it waits for a tone to end before its next step), or polls again.
    void SetBusy(bool busy);

    int X() const { return x_; }
    int Y() const { return y_; }
    // The cursor is shown only while the visibility counter is 0.
    bool CursorVisible() const { return setup_.installed && setup_.present && visibility_ == 0; }
    int Visibility() const { return visibility_; }

private:
    MouseSetup setup_;
    int visibility_ = -1;
    int x_ = 320, y_ = 240;
    int held_ = 0;
    int pressed_ = 0;  // pressed since the last status call, while the game polled
    int stale_ = 0;    // held through the last reset, and not pressed again since
    bool busy_ = false;
};

}  // namespace keno
