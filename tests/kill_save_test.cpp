// Saves killed with SIGKILL at random moments: the picks file always holds the old picks or
// the new ones, never a torn file; the next save always succeeds; the leftovers of killed
// saves go at the next save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "harness.h"
#include "platform/headless/script.h"
#include "platform/platform_run.h"
#include "state/game_state.h"
#include "state/picks_file.h"

namespace keno {
namespace {

using test::ReadFile;
using test::TempDir;

// The two files picks_saver writes in turn.
const std::string kFirst = "5\r\n17\r\n80\r\n0\r\n";
const std::string kSecond = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n";

int Leftovers(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.path().filename() != "DUDE10.DAT";
    return n;
}

// Starts picks_saver in `dir` and returns once its first save is done; -1 if it failed.
pid_t StartSaver(const std::filesystem::path& dir) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(KENO_PICKS_SAVER, "picks_saver", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char first = 0;
    const bool saved = read(out[0], &first, 1) == 1;
    close(out[0]);
    if (!saved) {
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Kills `kills` savers in `dir`, each at a random moment of its saves after the first one;
// returns what went wrong, or "".
std::string KillSavers(const std::filesystem::path& dir, int kills, unsigned seed) {
    std::mt19937 random(seed);
    const std::string after = " (seed " + std::to_string(seed) + ")";
    for (int kill_count = 0; kill_count < kills; ++kill_count) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = StartSaver(dir);
        if (pid < 0) return "the first save after kill " + std::to_string(kill_count) + " failed" + after;
        // Up to as long as the start and the first save took: a moment within the next saves.
        const auto first = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, first.count())(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return "a save failed" + after;
        const std::string bytes = ReadFile(dir / "DUDE10.DAT");
        if (bytes != kFirst && bytes != kSecond)
            return "torn after kill " + std::to_string(kill_count + 1) + after + ": " + Escaped(bytes);
        if (Leftovers(dir) > 1) return "leftovers of killed saves pile up" + after;
    }
    return "";
}

// Lanes in their own directories at once: a save waits on the disk most of its time.
TEST(KilledSave, FileIsAlwaysOldOrNewAndTheNextSaveSucceeds) {
    constexpr int kLanes = 4, kKillsPerLane = 250;
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<std::string> failures(kLanes);
    std::vector<std::thread> lanes;
    const unsigned seed = std::random_device{}();
    const auto start = std::chrono::steady_clock::now();
    for (int lane = 0; lane < kLanes; ++lane) {
        dirs.push_back(std::make_unique<TempDir>());
        test::WriteFile(*dirs.back() / "DUDE10.DAT", kFirst);
        lanes.emplace_back([&, lane] { failures[lane] = KillSavers(dirs[lane]->path(), kKillsPerLane, seed + lane); });
    }
    for (std::thread& t : lanes) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& failure : failures) ASSERT_EQ(failure, "");
    std::cout << kLanes * kKillsPerLane << " saves killed in " << seconds << " s\n";
    RecordProperty("kills", kLanes * kKillsPerLane);

    // One more save in a lane's directory cleans up after the last killed one.
    game = GameState{};
    PlatformSetup setup;
    setup.directory = dirs[0]->path();
    PlatformRun<HeadlessBackend> session(setup, ParseScript(""), 0, std::nullopt, nullptr);
    game.picks[1] = 42;
    SavePicks();
    EXPECT_EQ(ReadFile(dirs[0]->path() / "DUDE10.DAT"), "42\r\n0\r\n");
    EXPECT_EQ(Leftovers(dirs[0]->path()), 0);
}

}  // namespace
}  // namespace keno
