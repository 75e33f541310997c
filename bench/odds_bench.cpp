// How long keno --odds --picks works out one pick set: the day's seed weights, the draw from
// each of the 2^24 starting states, and where the chain of the low byte settles.
#include <benchmark/benchmark.h>

#include <span>

#include "odds/odds.h"
#include "odds/own_draw.h"
#include "odds/own_draw_chain.h"

namespace keno {
namespace {

constexpr int kPicks[] = {5, 17, 23, 34, 41, 48, 56, 62, 71, 80};

// The whole of one pick set, as the command line does it: the first `range(0)` of kPicks.
void BM_OddsForPicks(benchmark::State& state) {
    const std::span<const int> picks(kPicks, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(OddsForPicks(picks));
}
BENCHMARK(BM_OddsForPicks)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// Its three parts alone.
void BM_SeedWeightsOfTheDay(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SeedWeightsOfTheDay());
}
BENCHMARK(BM_SeedWeightsOfTheDay)->Unit(benchmark::kMillisecond);

void BM_OwnDrawFromEveryState(benchmark::State& state) {
    const std::vector<uint32_t> weights = SeedWeightsOfTheDay();
    for (auto _ : state) benchmark::DoNotOptimize(OwnDrawFromEveryState(kPicks, weights));
}
BENCHMARK(BM_OwnDrawFromEveryState)->Unit(benchmark::kMillisecond);

void BM_LongPlayOf(benchmark::State& state) {
    const OwnDrawByLowByte own = OwnDrawFromEveryState(kPicks, SeedWeightsOfTheDay());
    for (auto _ : state) benchmark::DoNotOptimize(LongPlayOf(own.next, StartingLowByte()));
}
BENCHMARK(BM_LongPlayOf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keno
