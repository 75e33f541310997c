// How long the board's work takes: the fills behind every cell, the whole board, and a
// whole headless start-up from the script to the shown picks.
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "board/painting.h"
#include "draw/show_picks.h"
#include "state/game_state.h"
#include "game/run.h"
#include "harness.h"

namespace keno {
namespace {

using test::GameFixture;

void BM_PaintCell(benchmark::State& state) {
    GameFixture f;
    ReadBoardLines();
    DrawBoard();
    int n = 0;
    for (auto _ : state) {
        game.cell_number = static_cast<int16_t>(n % 80 + 1);
        game.cell_color = (n / 80) % 2 ? 7 : 1;
        PaintCell();
        ++n;
    }
}
BENCHMARK(BM_PaintCell);

void BM_DrawBoardAndPicks(benchmark::State& state) {
    GameFixture f;
    ReadBoardLines();
    game.picks[1] = 5;
    game.picks[2] = 17;
    game.pick_count = 2;
    for (auto _ : state) {
        DrawBoard();
        ShowPicks();
    }
}
BENCHMARK(BM_DrawBoardAndPicks)->Unit(benchmark::kMicrosecond);

// With three saved picks, one key for the welcome.
void BM_HeadlessStartUp(benchmark::State& state) {
    for (auto _ : state) {
        GameFixture f("key x\n");
        test::WriteFile(f.dir() / "DUDE10.DAT", "5\r\n17\r\n80\r\n0\r\n");
        benchmark::DoNotOptimize(RunGameToEnd());
    }
}
BENCHMARK(BM_HeadlessStartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keno
