// The mouse driver model: its functions, the visibility counter and the three set-ups.
#include <gtest/gtest.h>

#include "platform/mouse_driver.h"

#include <string>

namespace keno {
namespace {

MouseRegisters Call(MouseDriver& d, int16_t ax, int16_t cx = 0, int16_t dx = 0) { return d.Call({ax, 0, cx, dx}); }

TEST(MouseDriver, VisibilityCounterSequence) {
    MouseDriver d;
    // function, counter after it
    const std::pair<int16_t, int> steps[] = {
        {kMouseReset, -1}, {kMouseShow, 0},  {kMouseShow, 0},  {kMouseHide, -1},
        {kMouseReset, -1}, {kMouseHide, -2}, {kMouseShow, -1}, {kMouseShow, 0},
        {kMouseHide, -1},  {kMouseHide, -2}, {kMouseHide, -3}, {kMouseShow, -2}};
    for (auto [function, counter] : steps) {
        Call(d, function);
        EXPECT_EQ(d.Visibility(), counter) << "after function " << function;
        EXPECT_EQ(d.CursorVisible(), counter == 0);
    }
}

TEST(MouseDriver, ResetCentersAndReportsButtons) {
    MouseDriver d({true, true, 3});
    d.MoveTo(10, 10);
    const MouseRegisters r = Call(d, kMouseReset);
    EXPECT_EQ(r.ax, -1);
    EXPECT_EQ(r.bx, 3);
    EXPECT_EQ(d.X(), 320);
    EXPECT_EQ(d.Y(), 240);
    EXPECT_EQ(MouseDriver({true, true, -1}).Call({kMouseReset, 0, 0, 0}).bx, -1);  // 65535 buttons read back signed
}

TEST(MouseDriver, StatusReportsAPressOnceEvenAfterRelease) {
    MouseDriver d;
    Call(d, kMouseSetPosition, 100, 200);
    d.Press(1);
    d.Release(1);
    MouseRegisters r = Call(d, kMouseStatus);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 200);
    EXPECT_EQ(Call(d, kMouseStatus).bx, 0);
    d.Press(2);  // held: reported until released
    EXPECT_EQ(Call(d, kMouseStatus).bx, 2);
    EXPECT_EQ(Call(d, kMouseStatus).bx, 2);
    d.Release(2);
    EXPECT_EQ(Call(d, kMouseStatus).bx, 0);
}

// One click ends one wait: a button held through the reset after a wait reads as up until it
// is let go and pressed again; other buttons are not affected.
TEST(MouseDriver, AButtonHeldThroughAResetReadsAsUpUntilPressedAgain) {
    MouseDriver d;
    d.Press(1);
    EXPECT_EQ(Call(d, kMouseStatus).bx, 1);
    Call(d, kMouseReset);
    EXPECT_EQ(Call(d, kMouseStatus).bx, 0);
    d.Press(2);
    EXPECT_EQ(Call(d, kMouseStatus).bx, 2);
    d.Release(1);
    EXPECT_EQ(Call(d, kMouseStatus).bx, 2);
    d.Press(1);
    EXPECT_EQ(Call(d, kMouseStatus).bx, 3);
    // A click made and let go before the reset still counts for the next status call.
    MouseDriver quick;
    quick.Press(1);
    quick.Release(1);
    Call(quick, kMouseReset);
    EXPECT_EQ(Call(quick, kMouseStatus).bx, 1);
}

// A click while the game polls is held for the next status call; one while it is busy, or
// one not seen before it got busy, is reported only as long as the button is held, as a
// driver reports buttons.
TEST(MouseDriver, APressWhileTheGameIsBusyIsReportedOnlyWhileHeld) {
    // B: the game gets busy, W: it polls again, p and r: the left button pressed and released,
    // s: a status call, shown as the buttons it reports.
    const struct {
        const char* events;
        const char* shown;
    } cases[] = {
        {"prs", "1"},         // a quick click between two polls
        {"BprWs", "0"},       // a click while busy is never seen
        {"BpWsrs", "10"},     // a button pressed while busy and still held is
        {"BprWprs", "1"},     // a click once the game polls again is bridged
        {"pBrWs", "0"},       // pressed while the game polled, not seen before it got busy
        {"pBWs", "1"},        // ... and still held
        {"psBprWss", "100"},  // a second click while busy, after the first was seen
    };
    for (const auto& c : cases) {
        MouseDriver d;
        std::string shown;
        for (const char* e = c.events; *e; ++e) {
            switch (*e) {
            case 'B': d.SetBusy(true); break;
            case 'W': d.SetBusy(false); break;
            case 'p': d.Press(1); break;
            case 'r': d.Release(1); break;
            case 's': shown += std::to_string(Call(d, kMouseStatus).bx); break;
            default: ADD_FAILURE() << "no event " << *e;
            }
        }
        EXPECT_EQ(shown, c.shown) << c.events;
    }
}

TEST(MouseDriver, NoDriverLeavesRegistersUnchanged) {
    MouseDriver d({false, false, 0});
    EXPECT_FALSE(d.Installed());
    for (int16_t ax : {kMouseReset, kMouseShow, kMouseHide, kMouseStatus, kMouseSetPosition}) {
        const MouseRegisters r = d.Call({ax, 7, 8, 9});
        EXPECT_EQ(r.ax, ax);
        EXPECT_EQ(r.bx, 7);
        EXPECT_EQ(r.cx, 8);
        EXPECT_EQ(r.dx, 9);
    }
}

TEST(MouseDriver, DriverWithoutMouse) {
    MouseDriver d({true, false, 0});
    EXPECT_TRUE(d.Installed());
    EXPECT_EQ(Call(d, kMouseReset).ax, 0);
    d.Press(1);
    EXPECT_EQ(Call(d, kMouseStatus).bx, 0);
    Call(d, kMouseShow);
    EXPECT_FALSE(d.CursorVisible());
}

}  // namespace
}  // namespace keno
