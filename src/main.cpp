// keno: the game in a window, or headless (--headless) on a virtual clock driven by a script;
// either recorded (--record) or played back from a recording (--replay).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command_line.h"
#include "exit_status.h"
#include "facts/game_facts.h"
#include "game/run.h"
#include "odds/odds.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/platform.h"
#include "platform/host/output_file.h"
#include "platform/host/process_start.h"
#include "platform/record/digest.h"
#include "platform/record/recording_reader.h"
#include "platform/record/recording_sink.h"
#include "platform/record/replayer.h"
#include "platform/platform_run.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/host/temporary_folder.h"
#include "platform/host/window_module.h"
#include "recorded_run.h"
#include "session/session_backend.h"
#include "session/session_odds.h"
#include "session/statistics.h"
#include "session/statistics_json.h"
#include "state/state_dump.h"

namespace {

using keno::ExitStatus;
using keno::Options;
using keno::ToInt;

// A line of the game's own on stderr, through stdio as everywhere in the game: the C++
// streams would cost every run their start-up.
void Say(const std::string& what) { std::fprintf(stderr, "keno: %s\n", what.c_str()); }

// --stats: the session's statistics, fed each game's result as it ends, written as JSON at
// the end of the run. Without --stats it works nothing out.
class StatsFile final : public keno::FactListener {
public:
    StatsFile(const Options& o, keno::SessionBackend& session) {
        if (!o.stats) return;
        kept_.emplace(*o.stats);
        session.Listen(*this);
    }
    StatsFile(const StatsFile&) = delete;
    StatsFile& operator=(const StatsFile&) = delete;

    void OnFact(const keno::TimedFact& fact) override {
        if (const auto* ended = std::get_if<keno::GameEnded>(&fact.fact)) kept_->statistics.Add(ended->result);
    }
    void Write() const {
        if (kept_) keno::WriteOutputFile(kept_->file, "stats", keno::StatisticsJson(kept_->statistics).dump(1) + "\n");
    }

private:
    struct Kept {
        explicit Kept(std::filesystem::path f) : file(std::move(f)) {}
        std::filesystem::path file;
        keno::SessionOdds odds;
        keno::SessionStatistics statistics{odds};
    };
    std::optional<Kept> kept_;
};

// Runs the game on `session` (the session around the device's backend) in a platform of its
// own, recorded into o.record when asked, under a name that is none of the run's other outputs
// (`script_outputs` those of a script's lines): the recorder stands above the session, so that
// the recording holds the keys the session typed as the device's. `finish` sees the run's end
// before the platform goes.
using Finish = std::function<void(const keno::RunOutcome&)>;
int RunLive(keno::SessionBackend& session, const Options& o, const keno::PlatformSetup& setup,
            const Finish& finish = {}, const std::vector<keno::ScriptOutput>& script_outputs = {}) {
    if (!o.record) {
        keno::PlatformRun<keno::Backend&> run(setup, session);
        const keno::RunOutcome outcome = keno::RunGameToEnd();
        if (finish) finish(outcome);
        return outcome.exit_code;
    }
    std::vector<std::filesystem::path> taken;
    for (const auto& output : {o.screenshot, o.state, o.trace, o.stats})
        if (output) taken.push_back(*output);
    for (const keno::ScriptOutput& output : script_outputs) taken.push_back(output.file);
    keno::FileSink sink(*o.record, taken);
    if (sink.Path() != *o.record)
        Say(o.record->string() + " exists; recording to " + sink.Path().string());
    return keno::RunRecorded(session, sink, setup, finish).exit_code;
}

// The script's quickpick and autoplay lines go to the session, and the keys it types into the
// trace as the script's own would.
int RunHeadless(const Options& o) {
    keno::Script script = keno::LoadScript(*o.script);
    std::vector<keno::ScriptOutput> outputs;
    for (std::size_t i = 0; i < script.size(); ++i)
        if (script.KindOf(i) == keno::ScriptLine::Kind::Screenshot || script.KindOf(i) == keno::ScriptLine::Kind::State)
            outputs.push_back({script[i].line_number, script[i].text});
    if (const auto clash = keno::ScriptOutputClash(o, outputs)) throw keno::ScriptError(*clash);
    keno::HeadlessBackend headless(std::move(script), o.clock_hundredths, o.trace, keno::AddGameFields);
    keno::SessionBackend session(headless,
                                 {keno::SystemRandomNumbers, [&](const std::string& line) { headless.TraceInput(line); }});
    headless.TakeCommands(session);
    const StatsFile stats(o, session);
    return RunLive(session, o, o.setup, [&](const keno::RunOutcome& outcome) {
        headless.Finish(keno::RunEndName(outcome.ended), outcome.exit_code, outcome.error, o.state, o.screenshot);
        stats.Write();
    }, outputs);
}

// Where there is no display the game runs on the terminal, its graphics mode switch failing.
int RunOnTerminal(const Options& o) {
    keno::PlatformSetup setup = o.setup;
    setup.vga = false;
    keno::TerminalBackend terminal;
    keno::SessionBackend session(terminal);
    return RunLive(session, o, setup);
}

// The window takes the session's function keys through the session around it.
int RunDesktop(const Options& o) {
    try {
        const std::unique_ptr<keno::Backend> window = keno::OpenWindowBackend(o.desktop);
        keno::SessionBackend session(*window);
        return RunLive(session, o, o.setup);
    } catch (const keno::NoDisplay& e) {
        Say(e.what());
        return RunOnTerminal(o);
    }
}

// The verdict of a replay that agreed with its recording as far as the recording goes.
std::string Agreement(const keno::Replayer& replayer) {
    if (replayer.RecordedRunEnded()) return "the replay matches the recording";
    const std::optional<keno::Replayer::GameCut> cut = replayer.CutDuringGame();
    const std::string during =
        cut ? "the recording ends during game " + std::to_string(cut->game) + ", after " +
                  std::to_string(cut->inputs) + " of its inputs"
            : "";
    if (replayer.Checked() == 0)
        return (cut ? during + ", " : "the recording ends ") + "before its first checkpoint: nothing could be checked";
    // A checkpoint of no game is that of a Quit before the first game.
    const int64_t games = replayer.CheckedGames();
    return "the replay matches the recording up to " + (games == 0 ? "its Quit" : "game " + std::to_string(games)) +
           (cut ? "; " + during : " (the recording ends there)");
}

// Plays a recording back on `backend`, the picks file as the recording found it, and says how
// far the replay agrees with the recording. Without --dir the game's folder is a temporary one
// holding the recording's picks, so that a replay never reads or writes the player's own. The
// verdict is said even when an output of the replay (its state, its screenshot) cannot be
// written; that failure is then its exit status, as the caller misses what it asked for.
int RunReplay(keno::Backend& backend, const keno::Recording& recording, const Options& o,
              keno::Replayer::Options replay, const Finish& finish = {}) {
    keno::PlatformSetup setup = o.setup;
    setup.mouse = recording.setup.mouse;
    setup.vga = recording.setup.vga;
    setup.busy_clicks_kept = recording.version < 3;
    std::optional<keno::TemporaryFolder> folder;
    if (!o.directory_given) {
        folder.emplace();
        setup.directory = folder->Path();
        if (recording.setup.picks.kind == keno::FileStart::Kind::Bytes)
            folder->Write(keno::kPicksFile, recording.setup.picks.bytes);
    }
    replay.game_fields = keno::AddGameFields;
    keno::Replayer replayer(backend, recording, std::move(replay));
    keno::PlatformRun<keno::Backend&> session(setup, replayer);
    session.platform.files.PresetInput(keno::kPicksFile, recording.setup.picks);
    session.platform.file_outcomes = &replayer;
    const keno::RunOutcome outcome = keno::RunGameToEnd();
    if (outcome.ended == keno::RunEnd::Quit) replayer.Quit();
    std::optional<keno::OutputError> unwritten;
    try {
        if (finish) finish(outcome);
    } catch (const keno::OutputError& e) {
        unwritten = e;
    }
    // A save that failed in the replay alone failed for the machine's sake: the replay could
    // not go on as recorded, and says so rather than blame the recording.
    if (const std::optional<keno::PlatformError>& failure = replayer.UnrecordedFailure()) {
        const std::string folder_name =
            folder ? "its temporary folder in " + folder->Base().string() : o.setup.directory.string();
        throw keno::ResourceError("the replay cannot save in " + folder_name + ": " +
                                  (failure->cause().empty() ? failure->what() : failure->cause()) +
                                  "; the recorded run's save did not fail, so the replay stops short of the recording");
    }
    const int status = [&] {
        if (replayer.Stopped()) {
            Say("replay stopped");
            return ToInt(ExitStatus::Ok);
        }
        const std::optional<std::string> difference =
            replayer.Difference(keno::FinalDigest(session.platform.page, keno::AddGameFields,
                                                  keno::RunEndName(outcome.ended), outcome.exit_code, outcome.error));
        if (difference) {
            Say("the replay differs from the recording: " + *difference);
            return ToInt(ExitStatus::Mismatch);
        }
        Say(Agreement(replayer));
        return replayer.RecordedRunEnded() ? outcome.exit_code : ToInt(ExitStatus::Ok);
    }();
    if (unwritten) throw *unwritten;
    return status;
}

// The session stands below the replayer, as it stood below the recorder, and hears the ends
// of the games for --stats; it types nothing, as nothing asks it to.
int ReplayHeadless(const Options& o) {
    const keno::Recording recording = keno::LoadRecording(*o.replay);
    keno::HeadlessBackend headless({}, recording.setup.start_hundredths, o.trace, keno::AddGameFields);
    keno::SessionBackend session(headless);
    const StatsFile stats(o, session);
    return RunReplay(session, recording, o, {false, [&](const std::string& line) { headless.TraceInput(line); }},
                     [&](const keno::RunOutcome& outcome) {
                         headless.Finish(keno::RunEndName(outcome.ended), outcome.exit_code, outcome.error, o.state,
                                         o.screenshot);
                         stats.Write();
                     });
}

int ReplayInWindow(const Options& o) {
    const keno::Recording recording = keno::LoadRecording(*o.replay);
    const std::unique_ptr<keno::Backend> window = keno::OpenWindowBackend(o.desktop);
    return RunReplay(*window, recording, o, {true, {}});
}

// How far the odds of the game's own draw have come, on a terminal once they take longer
// than half a second.
keno::Progress TerminalProgress() {
    if (!isatty(STDERR_FILENO)) return {};
    const auto start = std::chrono::steady_clock::now();
    return [start, shown = false](double done) mutable {
        if (!shown && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) return;
        shown = true;
        const std::string line =
            done < 1 ? "\rworking out the game's own draw: " + std::to_string(std::lround(100 * done)) + "%" : "\r\033[K";
        std::fputs(line.c_str(), stderr);
    };
}

std::string OddsText(const Options& o) {
    if (o.picks.empty()) return o.json ? keno::OddsJson() : keno::OddsTable();
    const keno::PicksOdds odds = keno::OddsForPicks(o.picks, TerminalProgress());
    return o.json ? keno::PicksOddsJson(odds) : keno::PicksOddsTable(odds);
}

// Departure: a text that does not reach standard output whole (a full disk, a closed pipe)
// is reported, with exit status 3; the flush and the close are checked, as that is where a
// buffered write fails.
int Print(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fclose(stdout) == 0)
        return ToInt(ExitStatus::Ok);
    Say("cannot write standard output");
    return ToInt(ExitStatus::Output);
}

int Run(const Options& o) {
    switch (o.action) {
    case Options::Action::Help: return Print(keno::HelpText());
    case Options::Action::Version: return Print(keno::VersionText());
    case Options::Action::Odds: return Print(OddsText(o));
    case Options::Action::Play:
        if (o.replay) return o.headless ? ReplayHeadless(o) : ReplayInWindow(o);
        return o.headless ? RunHeadless(o) : RunDesktop(o);
    }
    return ToInt(ExitStatus::Ok);
}

}  // namespace

int main(int argc, char** argv) {
    keno::PrepareProcess();
    try {
        return Run(keno::ParseOptions(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const keno::UsageError& e) {
        Say(std::string(e.what()) + "\n" + keno::UsageText() + "keno --help lists every option.");
        return ToInt(ExitStatus::Usage);
    } catch (const keno::RefusedInput& e) {
        Say(e.what());
        return ToInt(ExitStatus::Usage);
    } catch (const keno::OutputError& e) {
        Say(e.what());
        return ToInt(ExitStatus::Output);
    } catch (const std::bad_alloc&) {
        Say("out of memory");
        return ToInt(ExitStatus::Failure);
    } catch (const std::exception& e) {
        Say(e.what());
        return ToInt(ExitStatus::Failure);
    }
}
