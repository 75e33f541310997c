// The game binary where there is no display: it says so with the game's own two lines on the
// terminal and one line on stderr, waits for one key when standard input is a terminal (and
// not at all otherwise), exits 0 and leaves the picks file alone.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"

namespace keno {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr const char* kSorry =
    "                   SORRY. You must have VGA to play this game.\n"
    "                          Press any key to Continue...\n";
constexpr const char* kPicks = "7\r\n12\r\n0\r\n";

struct NoDisplayCase {
    const char* name;
    const char* environment;  // what `env` runs the game with
};

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, PrintsTheGamesLinesAndEndsAtOnceWithoutATerminal) {
    const TempDir dir;
    WriteFile(dir / "DUDE10.DAT", kPicks);
    const auto written = std::filesystem::last_write_time(dir / "DUDE10.DAT");
    const std::string command = "cd '" + dir.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR " +
                                GetParam().environment + " '" KENO_BINARY "' </dev/null >out 2>err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(dir / "out"), kSorry);
    // One line on stderr, saying why.
    const std::string err = ReadFile(dir / "err");
    EXPECT_TRUE(err.starts_with("keno: no display")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(ReadFile(dir / "DUDE10.DAT"), kPicks);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "DUDE10.DAT"), written);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDisplay,
                         testing::Values(NoDisplayCase{"NoDisplayAtAll", ""},
                                         NoDisplayCase{"OnlyTheDummyDriver", "SDL_VIDEODRIVER=dummy"},
                                         NoDisplayCase{"OnlyTheOffscreenDriver", "SDL_VIDEODRIVER=offscreen"}),
                         [](const testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });

// Reads what the child writes to the terminal until `text` has come (or five seconds passed).
bool ReadUntil(int terminal, std::string& seen, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd in{terminal, POLLIN, 0};
        if (poll(&in, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return seen.find(text) != std::string::npos;
}

TEST(NoDisplayTerminal, WaitsForOneKeyThenEnds) {
    const TempDir dir;
    WriteFile(dir / "DUDE10.DAT", kPicks);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (chdir(dir.path().c_str()) == 0) execl(KENO_BINARY, KENO_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string seen;
    EXPECT_TRUE(ReadUntil(terminal, seen, "Press any key to Continue...")) << seen;
    EXPECT_NE(seen.find("SORRY. You must have VGA to play this game."), std::string::npos);
    // Still waiting for the key.
    usleep(200'000);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);
    ASSERT_EQ(write(terminal, "x", 1), 1);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(terminal);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(dir / "DUDE10.DAT"), kPicks);
}

}  // namespace
}  // namespace keno
