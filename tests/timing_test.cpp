// Tones, beeps, the timer and key delivery on the headless virtual clock.
#include <gtest/gtest.h>

#include "harness.h"

namespace keno {
namespace {

using test::GameFixture;

// Half a tick is 27472.5 us, so the second tone ends at 82417.5, rounded to 82418. The beep starts
// there and delays the last tone by its own length; two ticks more, 109890 us, give the final end.
TEST(Tone, EachWaitsForTheOneBeforeAndReturnsAtOnce) {
    GameFixture f;
    Tone(550, 1);         // 1 tick = 54945 us
    Tone(900, 0.5);       // starts when the first ends
    EXPECT_EQ(f.platform().backend.NowMicros(), 54945);  // returned as soon as it started
    Beep();
    Tone(30000, 2);
    const std::vector<std::string> t = f.TraceAtWait();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], R"({"t_us":0,"tone":550,"ticks":1})");
    EXPECT_EQ(t[1], R"({"t_us":54945,"tone":900,"ticks":0.5})");
    EXPECT_EQ(t[2], R"({"t_us":82418,"beep":true})");
    EXPECT_EQ(nlohmann::json::parse(t[3])["t_us"], 82418 + kAlertMicros);
    EXPECT_EQ(f.platform().tone_end_us, 82418 + kAlertMicros + 109890);
}

TEST(Tone, RefusesWhatTheSpeakerCannotPlay) {
    GameFixture f;
    // Each pair is just outside one limit, with the other value valid.
    const std::pair<int, double> bad[] = {{36, 1}, {32768, 1}, {440, -0.5}, {440, 65535.5}};
    for (auto [hz, ticks] : bad) {
        try {
            Tone(hz, ticks);
            ADD_FAILURE() << hz << " Hz for " << ticks;
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), "Illegal function call");
        }
    }
    // The limits themselves are accepted, even a length of 0. Two trace entries also show that the
    // refused tones left none.
    Tone(37, 0);
    Tone(32767, 65535);
    EXPECT_EQ(f.TraceAtWait().size(), 2u);
}

TEST(Timer, CountsHundredthsFromTheStartClockAndWrapsAtMidnight) {
    const std::tuple<int64_t, int64_t, float> cases[] = {
        {4320000, 0, 43200.0f},
        {4320000, 54945, 43200.05f},
        {1234567, 0, 12345.67f},
        {8639999, 20000, 0.01f},  // 86399.99 plus two hundredths
    };
    for (auto [start, t_us, expected] : cases) {
        PlatformRun<HeadlessBackend> session(PlatformSetup{}, ParseScript(""), start, std::nullopt, nullptr);
        session.backend.WaitUntil(t_us);
        EXPECT_EQ(Timer(), expected) << start << " + " << t_us;
    }
}

TEST(ReadKey, DeliversOnTheSecondEmptyReadAfterTheToneEnds) {
    GameFixture f("key a\nkey Down\n");
    Tone(550, 1);
    EXPECT_EQ(ReadKey(), "");  // a flush alone takes no scripted key
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(f.platform().backend.NowMicros(), 54945);
    EXPECT_EQ(ReadKey(), "");
    EXPECT_EQ(ReadKey(), std::string("\0P", 2));  // character 0, then the scan code
    EXPECT_EQ(ReadKey(), "");
    // Even with the script used up, the first read returns empty; the second, which would wait,
    // throws.
    EXPECT_THROW(ReadKey(), InputExhausted);
}

TEST(ReadKey, WaitLinesMoveTheClockBeforeTheInput) {
    GameFixture f("wait 1.5\nkey a\n");
    // Returns empty and takes nothing from the script; the next read passes the wait and takes the
    // key.
    ReadKey();
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(f.platform().backend.NowMicros(), 1'500'000);
    EXPECT_EQ(f.TraceAtWait()[0], R"({"t_us":1500000,"input":"key a"})");
}

// The headless backend, with the left button pressed (p) and released (r) in its waits for a
// time as `in_waits` says: its first string in the first such wait, and so on.
class ButtonsInTimedWaits : public HeadlessBackend {
public:
    ButtonsInTimedWaits(const std::string& script, std::vector<std::string> in_waits)
        : HeadlessBackend(ParseScript(script), kNoonHundredths, std::nullopt, nullptr), in_waits_(std::move(in_waits)) {}

    void WaitUntil(int64_t t_us) override {
        HeadlessBackend::WaitUntil(t_us);
        if (waits_ == in_waits_.size()) return;
        for (char e : in_waits_[waits_]) e == 'p' ? Input().PressButtons(1) : Input().ReleaseButtons(1);
        ++waits_;
    }

private:
    std::vector<std::string> in_waits_;
    std::size_t waits_ = 0;
};

// A click given while the game waits for a tone to end is not carried out later; a button
// pressed then and still held when the game polls is; a click while the game waits for input,
// or in the status call's own look at what came, is held for that status call, unless the
// game gets busy before it.
TEST(MouseStatus, AClickWhileATonePlaysOutIsDroppedAndOneInAWaitIsBridged) {
    const struct {
        const char* what;
        const char* steps;  // t: a tone, k: a key read, s: a status call
        const char* script;
        std::vector<std::string> in_waits;
        int16_t buttons;  // what the status call reports
    } cases[] = {
        // The waits for a time: the first tone's start, the wait for it to end, the status call's look.
        {"a click in the tone's wait", "tts", "", {"", "pr", ""}, 0},
        {"a click at the tone's start", "tts", "", {"pr", "", ""}, 0},
        {"pressed in the tone's wait, held", "tts", "", {"", "p", ""}, 1},
        {"pressed in the tone's wait, let go before the status call", "tts", "", {"", "p", "r"}, 0},
        {"a click in the status call's look", "tts", "", {"", "", "pr"}, 1},
        // The second key read waits for input: the script's click comes.
        {"a click in the wait for input", "ttkks", "click 100 200\n", {}, 1},
        {"a click in the wait for input, then a tone", "kkts", "click 100 200\n", {}, 0},
    };
    for (const auto& c : cases) {
        PlatformRun<ButtonsInTimedWaits> session(PlatformSetup{}, c.script, c.in_waits);
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            case 't': Tone(550, 1); break;
            case 'k': EXPECT_EQ(ReadKey(), ""); break;
            case 's': EXPECT_EQ(MouseInterrupt({kMouseStatus, 0, 0, 0}).bx, c.buttons) << c.what; break;
            default: ADD_FAILURE() << "no step " << *step;
            }
        }
    }
}

// Ending the program closes the file properly, so its contents are kept, unlike when TextFiles is
// destroyed with an output open.
TEST(EndProgram, CommitsAnOpenFileAndEnds) {
    GameFixture f;
    OpenOutput("OUT.DAT", 1);
    WriteInteger(1, 3);
    EXPECT_THROW(EndProgram(), ProgramEnd);
    EXPECT_EQ(test::ReadFile(f.dir() / "OUT.DAT"), "3\r\n");
}

}  // namespace
}  // namespace keno
