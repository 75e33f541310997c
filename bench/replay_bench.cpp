// Replaying a recorded session headless, as `keno --headless --replay` does: the whole run of
// a ten-game session from the welcome to Quit, start-up and board included, its events
// delivered at their recorded calls. Beside BM_WholeGame it shows what a replay adds per game.
#include <benchmark/benchmark.h>

#include "facts/game_facts.h"
#include "game/run.h"
#include "harness.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/record/recorder.h"
#include "platform/record/recording_reader.h"
#include "platform/record/replayer.h"
#include "platform/platform_run.h"
#include "state/game_state.h"
#include "state/state_dump.h"

namespace keno {
namespace {

constexpr int kGames = 10;

// Ten games of ten picks at a bet of 4, recorded from a script, then Quit; the clock moves a
// second before each game, so that every draw reads a clock of its own, as a player's do.
Recording TenGameSession(const test::TempDir& dir) {
    std::string script = "key x\nkey 4\n";
    for (int i = 0; i < kGames; ++i) script += "wait 1\nkey s\n";
    script += "key q\n";
    test::WriteFile(dir / kPicksFile, "3\r\n14\r\n15\r\n26\r\n35\r\n48\r\n59\r\n61\r\n70\r\n79\r\n");
    game = GameState{};
    MemorySink sink;
    HeadlessBackend headless(ParseScript(script), kNoonHundredths, std::nullopt, AddGameFields);
    const PlatformSetup setup{true, {}, dir.path()};
    const FileStart picks = TextFiles(dir.path()).ReadStart(kPicksFile);
    Recorder recorder(headless, sink, {setup.mouse, setup.vga, picks, 0}, AddGameFields);
    {
        PlatformRun<Backend&> session(setup, recorder);
        session.platform.files.PresetInput(kPicksFile, picks);
        RunGameToEnd();
    }
    return ParseRecording(sink.Bytes());
}

void BM_ReplayTenGameSession(benchmark::State& state) {
    const test::TempDir dir;
    const Recording recording = TenGameSession(dir);
    const PlatformSetup setup{recording.setup.vga, recording.setup.mouse, dir.path()};
    for (auto _ : state) {
        game = GameState{};
        HeadlessBackend headless({}, recording.setup.start_hundredths, std::nullopt, AddGameFields);
        Replayer replayer(headless, recording, {false, {}, AddGameFields});
        PlatformRun<Backend&> session(setup, replayer);
        session.platform.files.PresetInput(kPicksFile, recording.setup.picks);
        if (RunGameToEnd().ended != RunEnd::Quit) state.SkipWithError("the replay did not reach Quit");
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(kGames * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["events"] = static_cast<double>(recording.events.size());
}
BENCHMARK(BM_ReplayTenGameSession)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keno
