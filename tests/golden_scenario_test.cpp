// Golden scenarios: short whole games, each with its picks file, clock and script, whose final
// page and trace must match the golden PNG and trace beside this file, pixel for pixel and
// line for line, played from their scripts and replayed from their recordings. To regenerate
// after an intended change:
// KENO_UPDATE_GOLDEN=1 build/tests/scenario_tests --gtest_filter='Scenarios/Golden*'
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/png.h"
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
    {"MouseGameThreeOfFive", "45\r\n38\r\n20\r\n2\r\n3\r\n0\r\n", kNoonHundredths, kMouse,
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

// The page's pixels and the trace's lines against the scenario's golden PNG and trace.
void ExpectGolden(const Golden& g, std::span<const uint8_t> pixels, const std::filesystem::path& trace) {
    const std::string base = std::string(KENO_GOLDEN_DIR) + "/scenarios/" + g.name;
    int width = 0, height = 0;
    const std::vector<uint8_t> expected = test::ReadIndexedPng(base + ".png", width, height);
    ASSERT_EQ(width, 640) << "missing or unreadable " << base << ".png";
    ASSERT_EQ(height, 480);
    ASSERT_EQ(pixels.size(), expected.size());
    int differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != pixels[i];
    EXPECT_EQ(differing, 0) << "pixels differ from " << base << ".png";
    const std::vector<std::string> want = test::ReadLines(base + ".jsonl"), got = test::ReadLines(trace);
    ASSERT_FALSE(want.empty()) << "missing " << base << ".jsonl";
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "trace line " << i + 1 << " differs from " << base << ".jsonl";
}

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
    if (std::getenv("KENO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::string(KENO_GOLDEN_DIR) + "/scenarios");
        WritePagePng(run.page, base + ".png");
        test::WriteFile(base + ".jsonl", test::ReadFile(dir / "trace.jsonl"));
    }
    ExpectGolden(g, run.page.Pixels(), dir / "trace.jsonl");
}

// The scenario played by the game binary with --record, then the recording replayed in
// another folder without its picks file: the replay's page and trace are the golden ones, so
// the recorder and the script mode agree.
TEST_P(GoldenScenario, ItsRecordingReplaysToTheGoldenFiles) {
    const Golden& g = GetParam();
    test::TempDir played, replayed;
    if (g.picks_file) test::WriteFile(played / "DUDE10.DAT", g.picks_file);
    test::WriteFile(played / "script.txt", g.script);
    const std::string clock = std::to_string(g.clock / 100) + "." + std::to_string(g.clock % 100 / 10) +
                              std::to_string(g.clock % 10);
    const std::string mouse = !g.mouse.installed ? "none" : !g.mouse.present ? "absent" : std::to_string(g.mouse.buttons);
    const test::ProgramRun record = test::RunProgram(
        played.path(), {KENO_BINARY, "--headless", "--script", "script.txt", "--clock", clock, "--mouse", mouse,
                        "--record", "session.krec"});
    ASSERT_EQ(record.status, 0) << record.output;
    const test::ProgramRun replay =
        test::RunProgram(replayed.path(), {KENO_BINARY, "--headless", "--replay", (played / "session.krec").string(),
                                           "--screenshot", "page.png", "--trace", "trace.jsonl"});
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("the replay matches the recording"), std::string::npos) << replay.output;
    EXPECT_LE(std::filesystem::file_size(played / "session.krec"), 2048u);
    int width = 0, height = 0;
    ExpectGolden(g, test::ReadIndexedPng(replayed / "page.png", width, height), replayed / "trace.jsonl");
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenScenario, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno
