// How long a whole headless game takes, phase by phase, and the longest count-up: the work
// a run does between its tones, which on the virtual clock take no time at all.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "board/board.h"
#include "draw/pay_winnings.h"
#include "draw/play_round.h"
#include "draw/show_picks.h"
#include "platform/headless/headless_backend.h"
#include "platform/session.h"
#include "state/game_state.h"

namespace keno {
namespace {

// A printed board with ten picks at a bet of 4, on a headless platform with no trace.
class Table {
public:
    explicit Table(int16_t sound_off = 0, const std::optional<std::filesystem::path>& trace = std::nullopt)
        : session_(PlatformSetup{}, Script{}, 43200 * 100, trace, nullptr) {
        game = GameState{};
        game.credits = kStartCredits;
        ReadBoardLines();
        DrawBoard();
        for (int i = 1; i <= kMaxPicks; ++i) game.picks[i] = static_cast<int16_t>(i * 7);
        game.pick_count = kMaxPicks;
        game.bet = 4;
        game.speed = 2;
        game.sound_off = sound_off;
        ShowPicks();
    }

private:
    Session<HeadlessBackend> session_;
};

void GamesPerSecond(benchmark::State& state) {
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Draw, charge, reveal, the fills, and the count-up of whatever the draw won.
void BM_WholeGame(benchmark::State& state) {
    Table t;
    int64_t paid = 0;
    for (auto _ : state) {
        const int32_t before = game.credits;
        PlayRound();
        paid += game.credits - before + game.bet;
    }
    GamesPerSecond(state);
    state.counters["paid/game"] = benchmark::Counter(static_cast<double>(paid), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond);

// The phases of one game, each alone. Clearing follows a reveal, as in play: a fill that
// changes nothing stops after its first run, so a board cleared twice would cost far less.
void BM_Phase_ClearLastGame(benchmark::State& state) {
    Table t;
    DrawNumbers();
    for (auto _ : state) {
        state.PauseTiming();
        RevealNumbers();
        state.ResumeTiming();
        ClearLastGame();
    }
}
BENCHMARK(BM_Phase_ClearLastGame)->Unit(benchmark::kMicrosecond);

void BM_Phase_Draw(benchmark::State& state) {
    Table t;
    for (auto _ : state) DrawNumbers();
}
BENCHMARK(BM_Phase_Draw)->Unit(benchmark::kMicrosecond);

void BM_Phase_Charge(benchmark::State& state) {
    Table t;
    for (auto _ : state) ChargeBet();
}
BENCHMARK(BM_Phase_Charge)->Unit(benchmark::kMicrosecond);

void BM_Phase_Reveal(benchmark::State& state) {
    Table t;
    DrawNumbers();
    for (auto _ : state) RevealNumbers();
}
BENCHMARK(BM_Phase_Reveal)->Unit(benchmark::kMicrosecond);

// 10 of 10 at a bet of 4 pays 40000 credits, one step each; with the sound off at the fast
// pace no step waits, so this is the count-up's own work: per step, "WINNER", the credits
// and "PAID" with its count printed.
void BM_CountUp40000SoundOff(benchmark::State& state) {
    Table t(-1);
    game.hits = 10;
    for (auto _ : state) PayWinnings();
    state.counters["steps/s"] = benchmark::Counter(40000.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CountUp40000SoundOff)->Unit(benchmark::kMillisecond);

// The same count-up with the sound on: 80000 tones on the virtual clock.
void BM_CountUp40000SoundOn(benchmark::State& state) {
    Table t(0);
    game.hits = 10;
    for (auto _ : state) PayWinnings();
}
BENCHMARK(BM_CountUp40000SoundOn)->Unit(benchmark::kMillisecond);

// The same with a trace: 80000 tone lines written to a file.
void BM_CountUp40000SoundOnTraced(benchmark::State& state) {
    const std::filesystem::path trace = std::filesystem::temp_directory_path() / "keno_bench_trace.jsonl";
    {
        Table t(0, trace);
        game.hits = 10;
        for (auto _ : state) PayWinnings();
    }
    std::filesystem::remove(trace);
}
BENCHMARK(BM_CountUp40000SoundOnTraced)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keno
