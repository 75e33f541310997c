// The count-up of a win after the reveal: its pacing and tones with the sound on and off, the
// virtual time it takes, the credits and paid fields, the blank "WINNER" column and "GAME
// OVER"; the largest wins in 32 bits.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenario.h"

namespace keno {
namespace {

using test::GameRun;
using test::PlayScript;
using test::Sound;

struct WinCase {
    const char* name;
    int picks, hits, bet;
    bool sound_off;
};

void PrintTo(const WinCase& c, std::ostream* out) { *out << c.name; }

class CountUp : public testing::TestWithParam<WinCase> {};

// The game's picks are chosen so that the draw at the clock hits exactly `hits` of them.
TEST_P(CountUp, PaysTheWinOneCreditAStep) {
    const WinCase& c = GetParam();
    const int64_t win = int64_t{c.bet} * test::PaidMultiplier(c.picks, c.hits);  // as the pay table says
    const int64_t clock = kNoonHundredths;
    // With the sound off, Start comes after the one tick of the Sound choice.
    const int64_t start_us = c.sound_off ? test::ToneMicros(1) : 0;
    test::RandomModel random;
    const std::vector<int> draw = test::ModelDraw(random, test::TimerAt(clock, start_us));
    const std::vector<int> picks = test::PicksWithHits(draw, c.picks, c.hits);
    const std::string script = "key x\nkey " + std::to_string(c.bet) + "\n" + (c.sound_off ? "key T\n" : "") +
                               "key S\nkey Q\n";
    const GameRun run = PlayScript(script, test::SetupWith(picks, clock));

    const int start = test::InputIndex(run.trace, "key S");
    ASSERT_GE(start, 0);
    ASSERT_EQ(run.trace[start]["t_us"], start_us);
    ASSERT_EQ(run.state["draws"].get<std::vector<int>>(), draw);
    EXPECT_EQ(run.state["hits"], c.hits);
    const int64_t credits = 200 - c.bet + win;
    EXPECT_EQ(run.state["credits"], credits);

    // The count-up's tones follow the 40 tones of the reveal.
    const std::vector<Sound> sounds = test::SoundsFrom(run.trace, start);
    const std::size_t reveal_end = 2 * c.bet + 1 + 40;
    ASSERT_GE(sounds.size(), reveal_end);
    EXPECT_EQ(std::vector<Sound>(sounds.begin() + reveal_end, sounds.end()),
              test::CountUpSounds(2, c.sound_off, win));
    EXPECT_EQ(test::CheckToneChain(run.trace, start), "");

    // Its virtual time: from the end of the last reveal tone to the Quit key, which waits
    // for the last tone to end.
    const nlohmann::json& last_reveal = run.trace[start + reveal_end];
    const int64_t reveal_over = last_reveal["t_us"].get<int64_t>() + test::ToneMicros(last_reveal["ticks"]);
    int64_t expected_us = 0;
    for (const Sound& s : test::CountUpSounds(2, c.sound_off, win)) expected_us += test::ToneMicros(s.ticks);
    const int quit = test::InputIndex(run.trace, "key Q");
    ASSERT_GE(quit, 0);
    EXPECT_EQ(run.trace[quit]["t_us"].get<int64_t>() - reveal_over, expected_us);

    // The fields: credits and paid in red, "WINNER" gone, "GAME OVER" in yellow.
    const std::string credits_text = " " + std::to_string(credits) + " ";
    EXPECT_EQ(run.Text(kCreditsField, static_cast<int>(credits_text.size())), credits_text);
    const std::string paid = "PAID " + std::to_string(win) + " ";
    const int paid_width = static_cast<int>(paid.size());
    if (win > 0) {
        EXPECT_EQ(run.Ink(kCreditsField, static_cast<int>(credits_text.size())), std::string(credits_text.size(), '4'));
        EXPECT_EQ(run.Text(kPaidField, paid_width), paid);
        EXPECT_EQ(run.Ink(kPaidField, paid_width), std::string(paid_width, '4'));
        // What the erase before the game left beyond a shorter paid count is black.
        EXPECT_EQ(run.Ink(kPaidField.row, kPaidField.column + paid_width, kPaidField.width - paid_width),
                  std::string(kPaidField.width - paid_width, '0'));
        // The count-up prints only the characters that change; the page is as if both fields
        // were printed whole at the last step.
        Page whole = run.page;
        whole.SetColor(4);
        whole.Locate(kCreditsField.row, kCreditsField.column);
        whole.PrintText(credits_text, false);
        whole.Locate(kPaidField.row, kPaidField.column);
        whole.PrintText(paid, false);
        EXPECT_TRUE(std::ranges::equal(whole.Pixels(), run.page.Pixels()));
    } else {
        EXPECT_EQ(run.Ink(kCreditsField), "fffff");
        EXPECT_EQ(run.Ink(kPaidField), std::string(11, '0'));
    }
    for (int row = kWinnerColumn.row; row <= kWinnerLastRow; ++row)
        EXPECT_EQ(run.Text(AtRow(kWinnerColumn, row)), "      ") << "row " << row;
    EXPECT_EQ(run.Text(kGameOverField), "GAME OVER");
    EXPECT_EQ(run.Ink(kGameOverField), "eeeeeeeee");
    EXPECT_EQ(run.state["ended"], "quit");
}

INSTANTIATE_TEST_SUITE_P(
    Wins, CountUp,
    testing::Values(WinCase{"OneSlow", 7, 3, 1, false}, WinCase{"OneSilent", 7, 3, 1, true},
                    WinCase{"NinetyTwoSlow", 6, 5, 1, false}, WinCase{"NinetyTwoSilent", 6, 5, 1, true},
                    WinCase{"HundredFast", 4, 4, 1, false}, WinCase{"HundredSilentAtOnce", 4, 4, 1, true},
                    WinCase{"BetScalesTheWin", 5, 4, 3, false},
                    WinCase{"SixOfSixPaysWhatTheTableShows", 6, 6, 1, true},
                    WinCase{"NineOfNineAtBetFour", 9, 9, 4, true},
                    WinCase{"TenOfTenAtBetFour", 10, 10, 4, true},
                    WinCase{"TenOfTenAtBetFourAloud", 10, 10, 4, false},
                    WinCase{"BelowTheFirstLinePaysNothing", 10, 4, 4, false},
                    WinCase{"NoHitsPayNothing", 1, 0, 2, false}),
    [](const testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

TEST(CountUp, TheLargestWinIsShownInFullAndPlayGoesOn) {
    test::RandomModel random;
    const std::vector<int> draw = test::ModelDraw(random, test::TimerAt(kNoonHundredths, test::ToneMicros(1)));
    const std::vector<int> picks = test::PicksWithHits(draw, 10, 10);
    test::TempDir dir;
    const std::string after = (dir / "after.json").string();
    const GameRun run = PlayScript("key x\nkey 4\nkey T\nkey S\nstate " + after + "\nkey S\n",
                                   test::SetupWith(picks), dir);
    const nlohmann::json won = nlohmann::json::parse(test::ReadFile(after));
    EXPECT_EQ(won["credits"], 40196);
    GameRun shown;
    shown.state = won;
    EXPECT_EQ(shown.Text(kPaidField), "PAID 40000 ");
    EXPECT_EQ(shown.Text(kCreditsField, 7), " 40196 ");
    EXPECT_EQ(shown.Text(AtRow(kTopBoxLine, 9)), "     10 out of 10          40000         ");
    // The next game charges the 32-bit credits and erases the paid field in black.
    const int64_t next = 40196 - 4 + 4 * int64_t{test::PaidMultiplier(10, run.state["hits"].get<int>())};
    EXPECT_EQ(run.state["credits"], next);
    EXPECT_EQ(run.Text(kCreditsField, 7), " " + std::to_string(next) + " ");
}

}  // namespace
}  // namespace keno
