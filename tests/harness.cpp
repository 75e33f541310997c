/*
 * Runs the game for the tests, inside this process or as a child program, and gathers the results.
 * PlayScript resets the global `game`, plays a script through the headless backend, then parses
 * the state and trace files that the run leaves in its folder. GameFixture does the same reset but
 * keeps its session open in graphics mode, so that a test can call single game functions and read
 * the page. RunShell, RunProgram and WaitOrKill deal with child processes, and the last two kill
 * one that outlives its time.
 */
#include "harness.h"

#include <png.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "state/game_state.h"
#include "state/state_dump.h"
#include "platform/headless/headless_backend.h"

namespace keno::test {

// Counts characters, not bytes, with `start` from 0: the lead byte gives each one's length. In
// "aéb", start 1 and length 1 skip the one-byte a, then take both bytes of é (lead 0xC3). A slice
// past the end comes back shorter or empty.
std::string Utf8Slice(const std::string& s, int start, int length) {
    std::string out;
    int index = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        const unsigned char c = s[i];
        // Largest first, as a lead byte of 0xF0 or more would pass the lower tests too.
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        if (index >= start && index < start + length) out += s.substr(i, n);
        i += n;
        ++index;
    }
    return out;
}

// Row and column count from 1, the dump's rows and the slice from 0.
std::string GameRun::Text(int row, int column, int length) const {
    return Utf8Slice(state["text"][row - 1].get<std::string>(), column - 1, length);
}

// Ink is cut by bytes, one per cell; a column beyond the row's end makes substr throw.
std::string GameRun::Ink(int row, int column, int length) const {
    return state["ink"][row - 1].get<std::string>().substr(column - 1, length);
}

GameRun PlayScript(const std::string& script, const RunSetup& setup, const TempDir& dir) {
    if (setup.write_picks) WriteFile(dir / "DUDE10.DAT", setup.picks_file);
    game = GameState{};
    const std::filesystem::path trace = dir / "trace.jsonl";
    PlatformSetup platform_setup = setup.platform;
    platform_setup.directory = dir.path();
    PlatformRun<HeadlessBackend> session(platform_setup, ParseScript(script), setup.clock_hundredths, trace,
                                     AddGameFields);

    GameRun run;
    run.outcome = RunGameToEnd();
    const std::filesystem::path state = dir / "state.json";
    // Must precede the reads below, which parse the state file named here.
    session.backend.Finish(RunEndName(run.outcome.ended), run.outcome.exit_code, run.outcome.error, state,
                           std::nullopt);
    run.state = nlohmann::json::parse(ReadFile(state));
    for (const std::string& line : ReadLines(trace)) run.trace.push_back(nlohmann::json::parse(line));
    run.page = session.platform.page;
    return run;
}

GameRun PlayScript(const std::string& script, const RunSetup& setup) {
    TempDir dir;
    return PlayScript(script, setup, dir);
}

// Returns the message of the PlatformError that `write` threw, or an empty string if it threw
// none.
std::string WithFileSizeLimit(std::size_t bytes, const std::function<void()>& write) {
    // A write past the limit then fails instead of killing us; the disposition is put back,
    // so that the programs the tests start get the default one.
    struct sigaction ignore {}, old_action {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old_action);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    std::string error;
    try {
        write();
    } catch (const PlatformError& e) {
        error = e.what();
    }
    // The limit goes back before the signal's disposition, so no write meets the limit with
    // SIGXFSZ deadly again.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &old_action, nullptr);
    return error;
}

ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    // -1 stands for an end by signal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Polls every 10 ms, so 3 seconds make 300 tries. The result is the raw wait status, to be taken
// apart with WIFEXITED and the like; nullopt means the time ran out.
std::optional<int> WaitOrKill(int pid, int seconds) {
    int status = 0;
    for (int i = 0; i < seconds * 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    // Reaps the killed child, which would otherwise stay a zombie.
    waitpid(pid, &status, 0);
    return std::nullopt;
}

// Runs argv[0] in `dir` with no search of PATH, and collects stdout and stderr together. A run
// past `seconds` is killed and reports status -1, with the output read so far.
ProgramRun RunProgram(const std::filesystem::path& dir, const std::vector<std::string>& argv,
                      const std::function<void()>& before_exec, int seconds) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        // _exit leaves the stdio buffers and exit handlers inherited from the test process alone.
        if (chdir(dir.c_str()) != 0) _exit(126);
        // The program starts with the default dispositions a shell would give it, whatever
        // this test process ignores, so that it meets SIGPIPE and SIGXFSZ as a user's run does.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        // Comes after the resets above, so the hook can still change a disposition.
        if (before_exec) before_exec();
        execv(args[0], args.data());
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the output.
    close(out[1]);
    ProgramRun run;
    // One deadline for the whole run: output arriving does not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
            kill(pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 also yields the resource usage of this one child, the source of the peak memory below.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.max_rss_kb = usage.ru_maxrss;
    return run;
}

// Returns one palette index per pixel, row by row, or nothing if the file can't be opened, is
// broken or isn't an 8-bit palette image. Width and height stay untouched when it can't be opened.
std::vector<uint8_t> ReadIndexedPng(const std::filesystem::path& file, int& width, int& height,
                                    std::vector<Rgb>* palette) {
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> pixels;
    // libpng reports an error by jumping back here, at any call below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_init_io(png, in.get());
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    if (palette) {
        png_colorp colours = nullptr;
        int count = 0;
        palette->clear();
        if (png_get_PLTE(png, info, &colours, &count))
            for (int i = 0; i < count; ++i) palette->push_back({colours[i].red, colours[i].green, colours[i].blue});
    }
    pixels.resize(static_cast<std::size_t>(width) * height);
    // At one byte per pixel, row y starts at y * width: row 2 of a 640-wide page at 1280.
    for (int y = 0; y < height; ++y) png_read_row(png, &pixels[static_cast<std::size_t>(y) * width], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

}  // namespace keno::test

namespace keno::test {

GameFixture::GameFixture(const std::string& script) {
    game = GameState{};
    PlatformSetup setup;
    setup.directory = dir_.path();
    // The session must exist before the two calls below, which set up its screen.
    session_ = std::make_unique<PlatformRun<HeadlessBackend>>(setup, ParseScript(script), kNoonHundredths, TracePath(), nullptr);
    SetGraphicsMode();
    SetTextGrid(80, 60);
}

GameFixture::~GameFixture() = default;

// Expects a script already used up: the wait then throws InputExhausted and the trace is read. An
// input still left would be consumed by the wait, hence the logic_error.
std::vector<std::string> GameFixture::TraceAtWait() {
    try {
        session_->backend.WaitForInput();
    } catch (const InputExhausted&) {
        return ReadLines(TracePath());
    }
    throw std::logic_error("TraceAtWait delivered a scripted input");
}

std::string GameFixture::Text(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        // A cell holding code 0 reads as a space, so blank and never written cells compare equal.
        const unsigned char ch = session_->platform.page.TextAt(row, c);
        text += ch ? static_cast<char>(ch) : ' ';
    }
    return text;
}

}  // namespace keno::test
