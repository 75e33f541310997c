// The mouse driver model: its functions, the visibility counter and the three set-ups.
#include <gtest/gtest.h>

#include "platform/mouse_driver.h"

namespace keno {
namespace {

MouseRegisters Call(MouseDriver& d, int16_t ax, int16_t cx = 0, int16_t dx = 0) { return d.Call({ax, 0, cx, dx}); }

TEST(MouseDriver, VisibilityCounterSequence) {
    MouseDriver d;
    // function, counter after it
    const std::pair<int16_t, int> steps[] = {{0, -1}, {1, 0}, {1, 0}, {2, -1}, {0, -1}, {2, -2},
                                             {1, -1}, {1, 0}, {2, -1}, {2, -2}, {2, -3}, {1, -2}};
    for (auto [function, counter] : steps) {
        Call(d, function);
        EXPECT_EQ(d.Visibility(), counter) << "after function " << function;
        EXPECT_EQ(d.CursorVisible(), counter == 0);
    }
}

TEST(MouseDriver, ResetCentresAndReportsButtons) {
    MouseDriver d({true, true, 3});
    d.MoveTo(10, 10);
    const MouseRegisters r = Call(d, 0);
    EXPECT_EQ(r.ax, -1);
    EXPECT_EQ(r.bx, 3);
    EXPECT_EQ(d.X(), 320);
    EXPECT_EQ(d.Y(), 240);
    EXPECT_EQ(MouseDriver({true, true, -1}).Call({0, 0, 0, 0}).bx, -1);  // 65535 buttons read back signed
}

TEST(MouseDriver, StatusReportsAPressOnceEvenAfterRelease) {
    MouseDriver d;
    Call(d, 4, 100, 200);
    d.Press(1);
    d.Release(1);
    MouseRegisters r = Call(d, 3);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 200);
    EXPECT_EQ(Call(d, 3).bx, 0);
    d.Press(2);  // held: reported until released
    EXPECT_EQ(Call(d, 3).bx, 2);
    EXPECT_EQ(Call(d, 3).bx, 2);
    d.Release(2);
    EXPECT_EQ(Call(d, 3).bx, 0);
}

// One click ends one wait: a button held through the reset after a wait reads as up until it
// is let go and pressed again; other buttons are not affected.
TEST(MouseDriver, AButtonHeldThroughAResetReadsAsUpUntilPressedAgain) {
    MouseDriver d;
    d.Press(1);
    EXPECT_EQ(Call(d, 3).bx, 1);
    Call(d, 0);
    EXPECT_EQ(Call(d, 3).bx, 0);
    d.Press(2);
    EXPECT_EQ(Call(d, 3).bx, 2);
    d.Release(1);
    EXPECT_EQ(Call(d, 3).bx, 2);
    d.Press(1);
    EXPECT_EQ(Call(d, 3).bx, 3);
    // A click made and let go before the reset still counts for the next status call.
    MouseDriver quick;
    quick.Press(1);
    quick.Release(1);
    Call(quick, 0);
    EXPECT_EQ(Call(quick, 3).bx, 1);
}

TEST(MouseDriver, NoDriverLeavesRegistersUnchanged) {
    MouseDriver d({false, false, 0});
    EXPECT_FALSE(d.Installed());
    for (int16_t ax : {0, 1, 2, 3, 4}) {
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
    EXPECT_EQ(Call(d, 0).ax, 0);
    d.Press(1);
    EXPECT_EQ(Call(d, 3).bx, 0);
    Call(d, 1);
    EXPECT_FALSE(d.CursorVisible());
}

}  // namespace
}  // namespace keno
