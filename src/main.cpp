// keno: the game in a window, or headless (--headless) on a virtual clock driven by a script.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/run.h"
#include "game/state_dump.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/terminal/terminal_backend.h"

namespace {

using keno::PlatformSetup;

constexpr const char* kUsage =
    "usage: keno [--mouse none|absent|N] [--no-vga]\n"
    "       keno --headless --script FILE [--clock T] [--mouse none|absent|N] [--no-vga]\n"
    "            [--screenshot PNG] [--state JSON] [--trace JSONL]\n";

struct Options {
    bool headless = false;
    std::optional<std::string> script, screenshot, state, trace;
    int64_t clock_hundredths = 43200 * 100;
    PlatformSetup setup;
};

struct UsageError {
    std::string message;
};

keno::MouseSetup ParseMouse(const std::string& value) {
    if (value == "none") return {false, false, 0};
    if (value == "absent") return {true, false, 0};
    std::size_t used = 0;
    long buttons = -1;
    try {
        buttons = std::stol(value, &used);
    } catch (const std::exception&) {
    }
    if (used != value.size() || buttons < -32768 || buttons > 65535)
        throw UsageError{"--mouse takes none, absent or a number of buttons, not '" + value + "'"};
    return {true, true, static_cast<int16_t>(static_cast<uint16_t>(buttons))};
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--no-vga") o.setup.vga = false;
        else if (a == "--mouse") o.setup.mouse = ParseMouse(value());
        else if (a == "--script") o.script = value();
        else if (a == "--screenshot") o.screenshot = value();
        else if (a == "--state") o.state = value();
        else if (a == "--trace") o.trace = value();
        else if (a == "--clock") {
            const std::string t = value();
            if (!keno::ParseHundredths(t, o.clock_hundredths) || o.clock_hundredths >= 8'640'000)
                throw UsageError{"--clock takes seconds after midnight (0 to 86399.99), not '" + t + "'"};
        } else throw UsageError{"unknown option '" + a + "'"};
    }
    if (o.headless && !o.script) throw UsageError{"--headless needs --script FILE"};
    if (!o.headless && (o.script || o.screenshot || o.state || o.trace))
        throw UsageError{"--script, --clock, --screenshot, --state and --trace go with --headless"};
    return o;
}

int RunHeadless(const Options& o) {
    keno::HeadlessBackend backend(keno::LoadScript(*o.script), o.clock_hundredths,
                                  o.trace ? std::optional<std::filesystem::path>(*o.trace) : std::nullopt,
                                  keno::AddGameFields);
    keno::Platform platform(backend, o.setup);
    backend.Attach(platform);
    keno::PlatformScope scope(platform);
    const keno::RunOutcome outcome = keno::PlayGame();
    auto path = [](const std::optional<std::string>& p) {
        return p ? std::optional<std::filesystem::path>(*p) : std::nullopt;
    };
    backend.Finish(outcome.ended, outcome.exit_code, outcome.error, path(o.state), path(o.screenshot));
    return outcome.exit_code;
}

// Where there is no display the game runs on the terminal, its graphics mode switch failing.
int RunOnTerminal(const Options& o) {
    keno::TerminalBackend backend;
    PlatformSetup setup = o.setup;
    setup.vga = false;
    keno::Platform platform(backend, setup);
    backend.Attach(platform);
    keno::PlatformScope scope(platform);
    return keno::PlayGame().exit_code;
}

int RunDesktop(const Options& o) {
    std::optional<keno::SdlBackend> window;
    try {
        window.emplace();
    } catch (const keno::NoDisplay& e) {
        std::cerr << "keno: " << e.what() << "\n";
        return RunOnTerminal(o);
    }
    keno::SdlBackend& backend = *window;
    keno::Platform platform(backend, o.setup);
    backend.Attach(platform);
    keno::PlatformScope scope(platform);
    const keno::RunOutcome outcome = keno::PlayGame();
    if (outcome.ended == "script") {
        // The menus are not built yet: the board stays up until the window is closed.
        try {
            for (;;) backend.WaitForInput();
        } catch (const keno::ProgramEnd&) {
        }
    }
    return outcome.exit_code;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        return options.headless ? RunHeadless(options) : RunDesktop(options);
    } catch (const UsageError& e) {
        std::cerr << "keno: " << e.message << "\n" << kUsage;
        return 2;
    } catch (const keno::ScriptError& e) {
        std::cerr << "keno: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "keno: " << e.what() << "\n";
        return 1;
    }
}
