// A recorded session with quick picks and auto-play, by the game binary: the recording holds
// only the keys the session typed, as a recording of the same session typed by hand does, byte
// for byte; it replays to "matches", with the same trace and the same --stats.
#include <gtest/gtest.h>

#include "session_run.h"

namespace keno {
namespace {

test::ProgramRun Keno(const test::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), KENO_BINARY);
    return test::RunProgram(dir.path(), args);
}

constexpr const char* kSession = "key x\nkey 3\nquickpick 6\nautoplay 4\nquickpick 10\nautoplay 3 stop-at-win 4\nkey Q\n";

TEST(SessionRecording, ReplaysToMatchesWithTheSameTraceAndStatistics) {
    test::TempDir played, replayed;
    test::WriteFile(played / "script.txt", kSession);
    const test::ProgramRun record =
        Keno(played, {"--headless", "--script", "script.txt", "--record", "session.krec", "--trace", "trace.jsonl",
                      "--stats", "stats.json", "--state", "state.json"});
    ASSERT_EQ(record.status, 0) << record.output;
    const test::ProgramRun replay =
        Keno(replayed, {"--headless", "--replay", (played / "session.krec").string(), "--trace", "trace.jsonl",
                        "--stats", "stats.json", "--state", "state.json"});
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("the replay matches the recording"), std::string::npos) << replay.output;
    EXPECT_EQ(test::ReadFile(replayed / "trace.jsonl"), test::ReadFile(played / "trace.jsonl"));
    const std::string stats = test::ReadFile(played / "stats.json");
    EXPECT_EQ(test::ReadFile(replayed / "stats.json"), stats);
    const nlohmann::json figures = nlohmann::json::parse(stats);
    EXPECT_GE(figures["games"], 5);
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(replayed / "state.json")),
              nlohmann::json::parse(test::ReadFile(played / "state.json")));

    // The same session typed by hand, from the keys its trace says the game was given, records
    // the same bytes.
    test::TempDir by_hand;
    std::string script;
    for (const std::string& line : test::ReadLines(played / "trace.jsonl")) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        if (entry.contains("input")) script += entry["input"].get<std::string>() + "\n";
    }
    test::WriteFile(by_hand / "script.txt", script);
    const test::ProgramRun typed = Keno(by_hand, {"--headless", "--script", "script.txt", "--record", "session.krec"});
    ASSERT_EQ(typed.status, 0) << typed.output;
    EXPECT_EQ(test::ReadFile(by_hand / "session.krec"), test::ReadFile(played / "session.krec"));
}

}  // namespace
}  // namespace keno
