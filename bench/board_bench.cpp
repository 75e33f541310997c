// How long the board's work takes: the fills behind every cell, the whole board, and a
// whole headless start-up from the script to the shown picks.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "board/board.h"
#include "board/painting.h"
#include "game/game_state.h"
#include "game/run.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace keno {
namespace {

// A headless platform in a scratch directory with three saved picks.
struct Bench {
    explicit Bench(const std::string& script = "")
        : dir(MakeDir()),
          backend(ParseScript(script), 43200 * 100, std::nullopt, nullptr),
          platform(backend, Setup(dir)),
          scope(platform) {
        backend.Attach(platform);
        game = GameState{};
    }
    ~Bench() { std::filesystem::remove_all(dir); }

    static std::filesystem::path MakeDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "keno-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::FILE* f = std::fopen((std::filesystem::path(pattern) / "DUDE10.DAT").c_str(), "wb");
        std::fputs("5\r\n17\r\n80\r\n0\r\n", f);
        std::fclose(f);
        return pattern;
    }
    static PlatformSetup Setup(const std::filesystem::path& dir) {
        PlatformSetup s;
        s.directory = dir;
        return s;
    }

    std::filesystem::path dir;
    HeadlessBackend backend;
    Platform platform;
    PlatformScope scope;
};

void BM_PaintCell(benchmark::State& state) {
    Bench b;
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
    Bench b;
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

void BM_HeadlessStartUp(benchmark::State& state) {
    for (auto _ : state) {
        Bench b("key x\n");
        benchmark::DoNotOptimize(PlayGame());
    }
}
BENCHMARK(BM_HeadlessStartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keno
