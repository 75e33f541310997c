// keno: the game in a window, or headless (--headless) on a virtual clock driven by a script.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "draw/odds.h"
#include "exit_status.h"
#include "game/run.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/platform.h"
#include "platform/session.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/window_module.h"
#include "state/state_dump.h"

namespace {

using keno::ExitStatus;
using keno::Options;
using keno::ToInt;

int RunHeadless(const Options& o) {
    keno::Session<keno::HeadlessBackend> session(o.setup, keno::LoadScript(*o.script), o.clock_hundredths, o.trace,
                                                 keno::AddGameFields);
    const keno::RunOutcome outcome = keno::PlayGame();
    session.backend.Finish(keno::RunEndName(outcome.ended), outcome.exit_code, outcome.error, o.state, o.screenshot);
    return outcome.exit_code;
}

// Where there is no display the game runs on the terminal, its graphics mode switch failing.
int RunOnTerminal(keno::PlatformSetup setup) {
    setup.vga = false;
    keno::Session<keno::TerminalBackend> session(std::move(setup));
    return keno::PlayGame().exit_code;
}

int RunDesktop(const Options& o) {
    try {
        return keno::LoadWindowModule()(o.setup, o.desktop, [] { return keno::PlayGame().exit_code; });
    } catch (const keno::NoDisplay& e) {
        std::cerr << "keno: " << e.what() << "\n";
        return RunOnTerminal(o.setup);
    }
}

// How far the odds of the game's own draw have come, on a terminal once they take longer
// than half a second.
keno::Progress TerminalProgress() {
    if (!isatty(STDERR_FILENO)) return {};
    const auto start = std::chrono::steady_clock::now();
    return [start, shown = false](double done) mutable {
        if (!shown && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) return;
        shown = true;
        std::cerr << (done < 1 ? "\rworking out the game's own draw: " + std::to_string(std::lround(100 * done)) + "%"
                               : std::string("\r\033[K"))
                  << std::flush;
    };
}

std::string OddsText(const Options& o) {
    if (o.picks.empty()) return o.json ? keno::OddsJson() : keno::OddsTable();
    const keno::PicksOdds odds = keno::OddsForPicks(o.picks, TerminalProgress());
    return o.json ? keno::PicksOddsJson(odds) : keno::PicksOddsTable(odds);
}

int Run(const Options& o) {
    switch (o.action) {
    case Options::Action::Help: std::cout << keno::HelpText(); break;
    case Options::Action::Version: std::cout << keno::VersionText(); break;
    case Options::Action::Odds: std::cout << OddsText(o); break;
    case Options::Action::Play: return o.headless ? RunHeadless(o) : RunDesktop(o);
    }
    return ToInt(ExitStatus::Ok);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(keno::ParseOptions(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const keno::UsageError& e) {
        std::cerr << "keno: " << e.message << "\n" << keno::UsageText() << "keno --help lists every option.\n";
        return ToInt(ExitStatus::Usage);
    } catch (const keno::ScriptError& e) {
        std::cerr << "keno: " << e.what() << "\n";
        return ToInt(ExitStatus::Usage);
    } catch (const keno::OutputError& e) {
        std::cerr << "keno: " << e.what() << "\n";
        return ToInt(ExitStatus::Output);
    } catch (const std::exception& e) {
        std::cerr << "keno: " << e.what() << "\n";
        return ToInt(ExitStatus::Failure);
    }
}
