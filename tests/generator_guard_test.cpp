// The premise of the odds of the game's own draw (odds/own_draw.h): nothing but DrawNumbers
// calls the game's generator, and nothing calls it before the first draw. A whole headless
// session through every menu counts the generator's calls in each game against what that
// game's draw needs, as the odds' model works it out from the seed and the low byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/run.h"
#include "harness.h"
#include "odds/own_draw.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/random.h"
#include "platform/platform_run.h"
#include "state/game_state.h"

namespace keno {

namespace {

// The headless backend, watching the game's generator at every read of the clock (the draw
// reads it to reseed before every number, and nothing else reads it) and at the end of every
// game. The run falls into spans: each game's from the end of the game before it (or from the
// start of the run), and the last from the end of the last game to the end of the run.
class GeneratorWatch : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;

    struct ClockRead {
        int64_t hundredths;
        uint64_t calls;  // the generator's calls before this read
    };
    struct Span {
        uint64_t calls_at_start = 0;
        uint8_t low_at_start = 0;  // the low byte of the generator's state
        std::vector<ClockRead> reads;
        uint64_t calls_at_end = 0;
        std::array<int, kDrawCount> draws{};  // a game's, at its end
    };

    void Watch(const RandomGenerator& generator) {
        generator_ = &generator;
        StartSpan();
    }
    // Closes the last span.
    void RunEnded() { spans_.back().calls_at_end = generator_->Calls(); }
    const std::vector<Span>& Spans() const { return spans_; }

    int64_t ClockHundredths() override {
        const int64_t hundredths = HeadlessBackend::ClockHundredths();
        spans_.back().reads.push_back({hundredths, generator_->Calls()});
        return hundredths;
    }
    void RoundEnded() override {
        Span& span = spans_.back();
        span.calls_at_end = generator_->Calls();
        for (int i = 1; i <= kDrawCount; ++i) span.draws[i - 1] = game.draws[i];
        StartSpan();
    }

private:
    void StartSpan() {
        spans_.push_back({generator_->Calls(), static_cast<uint8_t>(generator_->State() & 0xFFu), {}, 0, {}});
    }

    const RandomGenerator* generator_ = nullptr;
    std::vector<Span> spans_;
};

// Every menu and every way into it, the welcome first and Quit last; four of its seven games
// win, so that the count-up runs too.
constexpr const char* kSession = R"(key x
# Bet 1 by key; game 1 by key wins with the picks 45, 38 and 20 of the picks file.
key 1
key S
# Picking by clicks: the help box, five cells, a click off the board, then END.
key E
click 60 440
click 191 115
click 80 211
click 359 179
click 134 147
click 581 355
click 20 20
click 520 440
# Game 2 by click; Bet 2 by clicks; game 3.
click 120 440
click 200 440
click 120 440
key s
# The sound off, slower twice, faster to full speed and once more there; game 4.
key T
key <
key <
key >
key >
key >
key >
key S
# The sound on by click; Bet 3 by keys; picking by keys, 81 refused, an empty line ends it.
click 300 440
key B
key 3
key E
key x
type 41
key Enter
type 76
key Enter
type 81
key Enter
type 40
key Enter
key Enter
key S
# Bet 4 by click; game 6 by click; ten picks by clicks, which end the picking; game 7.
key b
click 300 440
click 120 440
click 40 440
click 80 115
click 134 115
click 191 147
click 581 147
click 246 179
click 303 211
click 80 259
click 415 259
click 134 290
click 581 355
key S
# A wrong key and a click off the bar beep; Quit.
key 9
click 60 300
key Q
)";

constexpr int kSessionGames = 7;

TEST(GeneratorGuard, OnlyTheDrawCallsTheGeneratorInAWholeSession) {
    test::TempDir dir;
    test::WriteFile(dir / "DUDE10.DAT", "45\r\n38\r\n20\r\n0\r\n");
    game = GameState{};
    PlatformSetup setup;
    setup.directory = dir.path();
    PlatformRun<GeneratorWatch> session(setup, ParseScript(kSession), test::RunSetup{}.clock_hundredths, std::nullopt,
                                    nullptr);
    session.backend.Watch(session.platform.random);
    const RunOutcome outcome = RunGameToEnd();
    session.backend.RunEnded();
    ASSERT_EQ(outcome.ended, RunEnd::Quit) << outcome.error;
    // The session went where it was meant to: the ten picks saved last, and what the games
    // charged and paid.
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), "1\r\n2\r\n13\r\n20\r\n24\r\n35\r\n41\r\n47\r\n52\r\n80\r\n");
    EXPECT_EQ(game.credits, 243);

    const std::vector<GeneratorWatch::Span>& spans = session.backend.Spans();
    ASSERT_EQ(spans.size(), kSessionGames + 1);
    // The first game starts from the fresh generator, whose low byte the odds' first game draws from.
    EXPECT_EQ(spans.front().low_at_start, StartingLowByte());
    for (int g = 0; g < kSessionGames; ++g) {
        const GeneratorWatch::Span& span = spans[g];
        SCOPED_TRACE("game " + std::to_string(g + 1));
        ASSERT_FALSE(span.reads.empty());
        // The clock stands still in the draw; each reseed is followed by one call and nothing
        // else: none before the first, one after the last, and none from there to the game's end.
        for (std::size_t i = 0; i < span.reads.size(); ++i) {
            EXPECT_EQ(span.reads[i].hundredths, span.reads[0].hundredths) << "read " << i;
            EXPECT_EQ(span.reads[i].calls, span.calls_at_start + i) << "before read " << i;
        }
        EXPECT_EQ(span.calls_at_end, span.calls_at_start + span.reads.size());
        // What the model draws from the game's seed and the low byte the game before it left.
        const OneDraw model = OwnDraw(SeedAt(span.reads[0].hundredths), span.low_at_start);
        EXPECT_EQ(span.draws, model.numbers);
        EXPECT_EQ(span.calls_at_end - span.calls_at_start, static_cast<uint64_t>(model.calls));
    }
    // From the end of the last game to Quit, no call and no read of the clock.
    EXPECT_TRUE(spans.back().reads.empty());
    EXPECT_EQ(spans.back().calls_at_end, spans.back().calls_at_start);
}

}  // namespace
}  // namespace keno
