// Golden scenarios: short whole games, each with its picks file, clock and script, whose final
// page and trace must match the golden PNG and trace beside this file, pixel for pixel and
// line for line. To regenerate after an intended change:
// KENO_UPDATE_GOLDEN=1 build/tests/scenario_tests --gtest_filter='Scenarios/Golden*'
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/png.h"
#include "scenario.h"

namespace keno {
namespace {

struct Golden {
    const char* name;
    const char* picks_file;  // nullptr: no file
    int64_t clock;           // hundredths after midnight
    MouseSetup mouse;
    const char* script;
};

void PrintTo(const Golden& g, std::ostream* out) { *out << g.name; }

constexpr MouseSetup kMouse{true, true, 2};
constexpr MouseSetup kNoMouse{false, false, 0};

// The draw at noon is 45 38 20 52 37 23 44 60 34 33 13 72 69 8 30 1 28 7 53 31.
const Golden kScenarios[] = {
    {"MouseGameThreeOfFive", "45\r\n38\r\n20\r\n2\r\n3\r\n0\r\n", 4320000, kMouse,
     "click 300 300\n"
     "click 120 440\n"   // bet 2
     "click 120 440\n"}, // Start: 3 of 5 pay 2 x 2
    {"KeyboardPicksThenGame", nullptr, 4444444, kNoMouse,
     "key Enter\nkey 3\nkey e\n"
     "type 7\nkey Enter\ntype 77\nkey Enter\ntype 81\nkey Enter\ntype 40\nkey Enter\nkey Enter\n"
     "key s\n"},
    {"SilentSlowGameWithoutPicks", "0\r\n", 100, kMouse,
     "key x\nkey 4\nkey t\nkey <\nkey <\nkey S\n"},
    {"BetZeroThenSoundHelpAtFullSpeed", "12\r\n0\r\n", 8639999, kMouse,
     "key x\nclick 60 458\nkey >\nkey T\nkey S\nkey T\n"},
    {"MousePickingInProgress", "1\r\n2\r\n3\r\n0\r\n", 3000000, kMouse,
     "key x\nkey 1\nclick 60 440\nclick 80 115\nclick 581 355\nclick 100 227\nclick 60 440\nclick 300 211\n"},
};

class GoldenScenario : public testing::TestWithParam<Golden> {};

TEST_P(GoldenScenario, PageAndTraceMatchTheGoldenFiles) {
    const Golden& g = GetParam();
    test::RunSetup setup;
    setup.platform.mouse = g.mouse;
    setup.clock_hundredths = g.clock;
    setup.write_picks = g.picks_file != nullptr;
    if (g.picks_file) setup.picks_file = g.picks_file;
    test::TempDir dir;
    const test::GameRun run = test::PlayScript(g.script, setup, dir);
    EXPECT_EQ(run.state["ended"], "script");

    const std::string base = std::string(KENO_GOLDEN_DIR) + "/scenarios/" + g.name;
    const std::string trace = test::ReadFile(dir / "trace.jsonl");
    if (std::getenv("KENO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::string(KENO_GOLDEN_DIR) + "/scenarios");
        WritePagePng(run.page, base + ".png");
        test::WriteFile(base + ".jsonl", trace);
    }
    int width = 0, height = 0;
    const std::vector<uint8_t> expected = test::ReadIndexedPng(base + ".png", width, height);
    ASSERT_EQ(width, 640) << "missing or unreadable " << base << ".png";
    ASSERT_EQ(height, 480);
    int differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != run.page.Pixels()[i];
    EXPECT_EQ(differing, 0) << "pixels differ from " << base << ".png";
    const std::vector<std::string> want = test::ReadLines(base + ".jsonl"), got = test::ReadLines(dir / "trace.jsonl");
    ASSERT_FALSE(want.empty()) << "missing " << base << ".jsonl";
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "trace line " << i + 1 << " differs from " << base << ".jsonl";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenScenario, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno
