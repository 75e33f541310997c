// How long a whole headless game takes, phase by phase, and the longest count-up: the work
// a run does between its tones, which on the virtual clock take no time at all.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "board/board.h"
#include "draw/pay_winnings.h"
#include "draw/play_round.h"
#include "draw/show_picks.h"
#include "platform/day_clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/page.h"
#include "platform/platform_run.h"
#include "state/game_state.h"

namespace keno {
namespace {

// The board printed with ten picks at a bet of 4.
void SetUpTable(int16_t sound_off) {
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

// A printed board on a headless platform with no trace.
template <class BackendType = HeadlessBackend>
class Table {
public:
    explicit Table(int16_t sound_off = 0, const std::optional<std::filesystem::path>& trace = std::nullopt)
        : session(PlatformSetup{}, Script{}, kNoonHundredths, trace, nullptr) {
        SetUpTable(sound_off);
    }

    PlatformRun<BackendType> session;
};

void GamesPerSecond(benchmark::State& state) {
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Draw, charge, reveal, the fills, and the count-up of whatever the draw won.
void BM_WholeGame(benchmark::State& state) {
    Table<> t;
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

// One row run of pixels of one colour that a game changed between two of its waits.
struct ShownRun {
    int offset, length;
    uint8_t color;
};

// The headless backend that, at every wait, when a window would show the page, notes the pixels
// changed since the wait before, in row runs of one colour.
class ShownChanges : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;

    void WaitUntil(int64_t t_us) override {
        Note();
        HeadlessBackend::WaitUntil(t_us);
    }

    // The runs changed since the last wait (or the last Take), and the page as it is now.
    std::vector<ShownRun> Take() {
        Note();
        return std::exchange(runs_, {});
    }

private:
    void Note() {
        const std::span<const uint8_t> now = Core().CurrentPage().Pixels();
        if (shown_.empty()) shown_.assign(now.begin(), now.end());
        for (int i = 0; i < static_cast<int>(now.size());) {
            if (now[i] == shown_[i]) {
                ++i;
                continue;
            }
            const int start = i;
            const int row_end = (i / kPageWidth + 1) * kPageWidth;
            while (i < row_end && now[i] != shown_[i] && now[i] == now[start]) ++i;
            runs_.push_back({start, i - start, now[start]});
        }
        shown_.assign(now.begin(), now.end());
    }

    std::vector<uint8_t> shown_;
    std::vector<ShownRun> runs_;
};

// The floor under BM_WholeGame: what a game must do at the least, the pixels it visibly changes
// (between one wait and the next) painted with memset in their row runs, and its 20 draws.
// The games are the first of those BM_WholeGame plays, in the same order, played again in turn.
void BM_WholeGameFloor(benchmark::State& state) {
    constexpr int kGames = 64;
    Table<ShownChanges> t;
    t.session.backend.Take();
    std::vector<std::vector<ShownRun>> games;
    int64_t pixels = 0, runs = 0;
    for (int i = 0; i < kGames; ++i) {
        PlayRound();
        games.push_back(t.session.backend.Take());
        runs += static_cast<int64_t>(games.back().size());
        for (const ShownRun& run : games.back()) pixels += run.length;
    }
    std::vector<uint8_t> page(kPageWidth * kPageHeight);
    std::size_t next = 0;
    for (auto _ : state) {
        for (const ShownRun& run : games[next]) std::memset(page.data() + run.offset, run.color, static_cast<std::size_t>(run.length));
        benchmark::ClobberMemory();
        DrawNumbers();
        next = (next + 1) % games.size();
    }
    GamesPerSecond(state);
    state.counters["pixels/game"] = static_cast<double>(pixels) / kGames;
    state.counters["runs/game"] = static_cast<double>(runs) / kGames;
}
BENCHMARK(BM_WholeGameFloor)->Unit(benchmark::kMicrosecond);

// The phases of one game, each alone. Clearing follows a reveal, as in play: a fill that
// changes nothing stops after its first run, so a board cleared twice would cost far less.
void BM_Phase_ClearLastGame(benchmark::State& state) {
    Table<> t;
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
    Table<> t;
    for (auto _ : state) DrawNumbers();
}
BENCHMARK(BM_Phase_Draw)->Unit(benchmark::kMicrosecond);

void BM_Phase_Charge(benchmark::State& state) {
    Table<> t;
    for (auto _ : state) ChargeBet();
}
BENCHMARK(BM_Phase_Charge)->Unit(benchmark::kMicrosecond);

void BM_Phase_Reveal(benchmark::State& state) {
    Table<> t;
    DrawNumbers();
    for (auto _ : state) RevealNumbers();
}
BENCHMARK(BM_Phase_Reveal)->Unit(benchmark::kMicrosecond);

// 10 of 10 at a bet of 4 pays 40000 credits, one step each; with the sound off at the fast
// pace no step waits, so this is the count-up's own work: per step, "WINNER", the credits
// and "PAID" with its count printed.
void BM_CountUp40000SoundOff(benchmark::State& state) {
    Table<> t(-1);
    game.hits = 10;
    for (auto _ : state) PayWinnings();
    state.counters["steps/s"] = benchmark::Counter(40000.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CountUp40000SoundOff)->Unit(benchmark::kMillisecond);

// The same count-up with the sound on: 80000 tones on the virtual clock.
void BM_CountUp40000SoundOn(benchmark::State& state) {
    Table<> t(0);
    game.hits = 10;
    for (auto _ : state) PayWinnings();
}
BENCHMARK(BM_CountUp40000SoundOn)->Unit(benchmark::kMillisecond);

// The same with a trace: 80000 tone lines written to a file.
void BM_CountUp40000SoundOnTraced(benchmark::State& state) {
    const std::filesystem::path trace = std::filesystem::temp_directory_path() / "keno_bench_trace.jsonl";
    {
        Table<> t(0, trace);
        game.hits = 10;
        for (auto _ : state) PayWinnings();
    }
    std::filesystem::remove(trace);
}
BENCHMARK(BM_CountUp40000SoundOnTraced)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keno
