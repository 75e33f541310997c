#pragma once
// The scripted backend: no window and no sound device, a virtual clock that only tones,
// script waits and input delivery move, and the trace, state and screenshot outputs.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/game_fields.h"
#include "platform/host/end_signals.h"
#include "platform/host/output_file.h"
#include "platform/host/session_commands.h"
#include "platform/headless/script.h"
#include "platform/headless/trace_lines.h"

namespace keno {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(Script script, int64_t start_hundredths,
                    const std::optional<std::filesystem::path>& trace, GameFieldsWriter game_fields);

    int64_t NowMicros() override { return t_us_; }
    int64_t StartHundredths() override { return start_hundredths_; }
    // Departure: SIGTERM, SIGINT or SIGHUP ends a headless run as Quit does, at its next wait
    // (never halfway through a save), with exit status 0, as in the window.
    void WaitUntil(int64_t t_us) override;
    void WaitForInput() override;
    void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) override;
    void StartAlert(int64_t start_us) override;

    // At the end of the run: the lines still ahead of the next input are reached, then the
    // final state and screenshot are written. `ended` is "quit", "error" or "script".
    // Departure: a trace, state or screenshot that cannot be written, here or during the
    // run, throws OutputError (exit status 3) at once, where it was ignored or noticed only
    // at the end.
    void Finish(const std::string& ended, int exit_code, const std::string& error,
                const std::optional<std::filesystem::path>& state,
                const std::optional<std::filesystem::path>& screenshot);

    // Traces an input delivered by another than the script (a replay, the session), as the
    // script line that would have delivered it.
    void TraceInput(std::string_view line);
    // Where the script's quickpick and autoplay lines go; without it they give the game nothing.
    void TakeCommands(SessionCommands& commands) { commands_ = &commands; }

    // The state dump: the game's fields, the clock and the text grid.
    nlohmann::json State() const;

private:
    // Runs the script's wait, state and screenshot lines up to the next input line.
    void RunToNextInput();
    // Lines are formatted onto the end of lines_ and go to the file's stream a block at a time.
    void TraceLine();
    // Sends the trace's lines so far to the file.
    void FlushTrace();
    // Delivers the next input line (one character of a type line).
    void DeliverInput();
    // Hands a quickpick or autoplay line to the session.
    void PassOn(const ScriptLine& line);
    void WriteState(const std::filesystem::path& file, const nlohmann::json& state) const;

    Script script_;
    std::size_t next_ = 0;
    std::size_t typed_ = 0;  // characters of the type line at next_ already delivered
    int64_t start_hundredths_;
    int64_t t_us_ = 0;
    std::optional<OutputFile> trace_;
    std::string lines_;
    ToneLines tone_lines_;
    static constexpr std::size_t kTraceBlockBytes = 64 * 1024;
    GameFieldsWriter game_fields_;
    EndSignals signals_;
    SessionCommands* commands_ = nullptr;
};

}  // namespace keno
