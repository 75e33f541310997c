/*
 * Plays a scripted game on a headless device and turns what it leaves behind into values and text
 * that tests can compare. PlaySession builds from the inside out: the device takes the script, the
 * session wraps the device, and the game runs on the session. Facts and narration are gathered in
 * memory during play, while trace and state go through files in the run's folder and are parsed
 * after the device has finished. The global `game` is reset at the start, so runs must follow one
 * another, not overlap. FactLines and ExpectGoldenLines then hold the facts against a stored file.
 */
#include "session_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform_run.h"
#include "session/narrator.h"
#include "state/game_state.h"
#include "state/state_dump.h"

namespace keno::test {
namespace {

class FactLog final : public FactListener {
public:
    // Keeps a reference, not a copy: the vector must outlive the log, and facts land in it as they
    // are reported.
    explicit FactLog(std::vector<TimedFact>& facts) : facts_(facts) {}
    void OnFact(const TimedFact& fact) override { facts_.push_back(fact); }

private:
    std::vector<TimedFact>& facts_;
};

// Each number brings its own leading space, so callers put the text directly after a word: "picks"
// and {5, 80} give "picks 5 80", and an empty list leaves just "picks".
std::string Numbers(const auto& numbers) {
    std::string text;
    for (const int n : numbers) text += " " + std::to_string(n);
    return text;
}

}  // namespace

void TestDevice::WaitUntil(int64_t t_us) {
    // The base wait comes first, so the hook acts only once that wait has returned.
    HeadlessBackend::WaitUntil(t_us);
    if (during_waits) during_waits(*this);
}

int64_t TestDevice::ClockHundredths() {
    const int64_t hundredths = HeadlessBackend::ClockHundredths();
    // The count is taken at the moment of the read, so the difference between two entries is the
    // number of calls the game made between them. The value logged is the one the game receives.
    generator_log.push_back("clock " + std::to_string(hundredths) + " calls " +
                            std::to_string(CurrentPlatform().random.Calls()));
    return hundredths;
}

void TestDevice::RoundEnded() {
    const RandomGenerator& random = CurrentPlatform().random;
    // Logged before the base class handles the end of the round, so the entry shows the generator
    // as the game left it.
    generator_log.push_back("end calls " + std::to_string(random.Calls()) + " state " + std::to_string(random.State()));
    HeadlessBackend::RoundEnded();
}

SessionSetup StartingFrom(const std::string& picks_file, std::vector<std::vector<int>> quick_picks) {
    SessionSetup setup;
    // Set even for an empty `picks_file`: the run then starts with an empty file in the folder,
    // not with none.
    setup.run.write_picks = true;
    setup.run.picks_file = picks_file;
    setup.quick_picks = std::move(quick_picks);
    return setup;
}

SessionRun PlaySession(const std::string& script, const SessionSetup& setup, const TempDir& dir) {
    // The file has to be in the folder before the game runs, as the platform is pointed at the
    // same folder below.
    if (setup.run.write_picks) WriteFile(dir / "DUDE10.DAT", setup.run.picks_file);
    // The game's state is global; without this reset, credits and picks of an earlier run in the
    // process would carry over.
    game = GameState{};
    const std::filesystem::path trace = dir / "trace.jsonl";
    TestDevice device(ParseScript(script), setup.run.clock_hundredths, trace, AddGameFields);
    device.during_waits = setup.during_waits;
    std::size_t next_pick = 0;
    SessionOptions options;
    // Hands out the prepared picks in order and ignores how many numbers were asked for. A request
    // beyond the last one throws std::out_of_range from at(), so a script that quick-picks too
    // often does not go unnoticed.
    if (!setup.quick_picks.empty()) options.numbers = [&](int) { return setup.quick_picks.at(next_pick++); };
    options.on_input = [&](const std::string& line) { device.TraceInput(line); };
    SessionBackend session(device, options);
    device.TakeCommands(session);
    // Device and session refer to each other, so the device can be told of the session only after
    // both exist, and before the game starts and the hook may use it.
    device.session = &session;
    SessionRun run;
    FactLog log(run.facts);
    Narrator narrator([&](const std::string& line) { run.narration.push_back(line); });
    session.Listen(log);
    session.Listen(narrator);

    PlatformSetup platform_setup = setup.run.platform;
    // Replaces whatever directory the caller's setup names, so that the game works in this run's
    // folder.
    platform_setup.directory = dir.path();
    PlatformRun<Backend&> platform(platform_setup, session);
    run.game.outcome = RunGameToEnd();
    narrator.Flush();
    const std::filesystem::path state = dir / "state.json";
    // Finish receives the path of the state file and must come before the reads below, which parse
    // that file and the trace, one JSON value a line.
    device.Finish(RunEndName(run.game.outcome.ended), run.game.outcome.exit_code, run.game.outcome.error, state,
                  std::nullopt);
    run.game.state = nlohmann::json::parse(ReadFile(state));
    for (const std::string& line : ReadLines(trace)) run.game.trace.push_back(nlohmann::json::parse(line));
    run.game.page = platform.platform.page;
    run.generator_log = device.generator_log;
    run.generator_calls = platform.platform.random.Calls();
    run.generator_state = platform.platform.random.State();
    return run;
}

SessionRun PlaySession(const std::string& script, const SessionSetup& setup) {
    TempDir dir;
    return PlaySession(script, setup, dir);
}

std::string FactLine(const TimedFact& timed) {
    // The return type is spelled out because std::visit needs the same type from every
    // alternative, and the last branch returns a plain literal. A kind added to the variant needs
    // its own branch, since the final else takes whatever is left.
    const std::string what = std::visit(
        [](const auto& fact) -> std::string {
            using T = std::decay_t<decltype(fact)>;
            if constexpr (std::is_same_v<T, WaitBegan>) {
                return std::string("wait ") + WaitKindName(fact.kind) + (fact.message.empty() ? "" : ": " + fact.message);
            } else if constexpr (std::is_same_v<T, PickMade>) {
                return "pick " + std::to_string(fact.number) + " " + std::to_string(fact.count);
            } else if constexpr (std::is_same_v<T, BetChosen>) {
                return "bet " + std::to_string(fact.bet);
            } else if constexpr (std::is_same_v<T, GameStarted>) {
                return "game " + std::to_string(fact.number) + " started: picks" + Numbers(fact.picks) + ", bet " +
                       std::to_string(fact.bet) + ", credits " + std::to_string(fact.credits);
            } else if constexpr (std::is_same_v<T, NumberDrawn>) {
                return "drawn " + std::to_string(fact.slot) + " " + std::to_string(fact.number) + (fact.hit ? " hit" : " miss");
            } else if constexpr (std::is_same_v<T, GameEnded>) {
                const GameResult& r = fact.result;
                // For example "game 2 ended: picks 5 80, bet 2, draws 4 8 ... 80, hits 1, win 0,
                // credits 199 to 197".
                return "game " + std::to_string(r.number) + " ended: picks" + Numbers(r.picks) + ", bet " +
                       std::to_string(r.bet) + ", draws" + Numbers(r.draws) + ", hits " + std::to_string(r.hits) +
                       ", win " + std::to_string(r.win) + ", credits " + std::to_string(r.credits_before) + " to " +
                       std::to_string(r.credits_after);
            } else if constexpr (std::is_same_v<T, QuickPickBegan>) {
                return "quickpick" + Numbers(fact.numbers);
            } else if constexpr (std::is_same_v<T, AutoPlayBegan>) {
                // The limit is tested for presence, not for its amount; with none set the line
                // ends after the number of games.
                return "autoplay " + std::to_string(fact.games) +
                       (fact.stop_at_win ? " stop-at-win " + std::to_string(*fact.stop_at_win) : "");
            } else if constexpr (std::is_same_v<T, AutoPlayGame>) {
                return "autoplay game " + std::to_string(fact.game) + " of " + std::to_string(fact.games);
            } else if constexpr (std::is_same_v<T, AutoPlayEnded>) {
                return "autoplay ended after " + std::to_string(fact.played) + ": " + AutoPlayStopName(fact.reason);
            } else if constexpr (std::is_same_v<T, Refused>) {
                return std::string("refused ") + RequestName(fact.request) + " at " + WaitKindName(fact.kind);
            } else {
                return "statistics asked";
            }
        },
        timed.fact);
    return std::to_string(timed.t_us) + " " + what;
}

std::vector<std::string> FactLines(const std::vector<TimedFact>& facts) {
    std::vector<std::string> lines;
    for (const TimedFact& fact : facts) lines.push_back(FactLine(fact));
    return lines;
}

void ExpectGoldenLines(const std::vector<std::string>& lines, const std::string& name) {
    const std::filesystem::path golden = std::filesystem::path(KENO_GOLDEN_DIR) / "session" / name;
    // Only the variable's presence counts, not its value. The comparison below still runs and
    // reads the new file back.
    if (std::getenv("KENO_UPDATE_GOLDEN")) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        WriteFile(golden, text);
    }
    const std::vector<std::string> want = ReadLines(golden);
    // A missing or empty golden must fail here, or a run that gave no lines would agree with it.
    ASSERT_FALSE(want.empty()) << "missing " << golden;
    // The common part is compared before the lengths, so a failure names the first line that
    // differs instead of two counts. ASSERT_EQ leaves the function at that line.
    for (std::size_t i = 0; i < std::min(lines.size(), want.size()); ++i)
        ASSERT_EQ(lines[i], want[i]) << "line " << i + 1 << " differs from " << golden;
    EXPECT_EQ(lines.size(), want.size()) << golden;
}

}  // namespace keno::test
