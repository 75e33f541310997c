#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/headless/trace_lines.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "platform/page.h"
#include "platform/host/png.h"

namespace keno {

HeadlessBackend::HeadlessBackend(Script script, int64_t start_hundredths,
                                 const std::optional<std::filesystem::path>& trace, GameFieldsWriter game_fields)
    : script_(std::move(script)), start_hundredths_(start_hundredths), game_fields_(std::move(game_fields)) {
    if (trace) trace_.emplace(*trace, "trace");
}

// The clock only moves forward: at 5000, a wait until 3000 leaves it at 5000. A pending end signal
// throws before the clock is touched.
void HeadlessBackend::WaitUntil(int64_t t_us) {
    if (EndSignals::Pending()) throw ProgramEnd{};
    t_us_ = std::max(t_us_, t_us);
}

void HeadlessBackend::RunToNextInput() {
    for (; next_ < script_.size() && !script_[next_].IsInput(); ++next_) {
        const ScriptLine line = script_[next_];
        switch (line.kind) {
        case ScriptLine::Kind::Wait: t_us_ += line.wait_us; break;  // bounded by the script's total
        case ScriptLine::Kind::Screenshot: WritePagePng(Core().CurrentPage(), line.text); break;
        case ScriptLine::Kind::State: WriteState(line.text, State()); break;
        default: break;
        }
    }
}

// The trace reaches its file at every input wait, so that a reader following it sees each
// wait's lines at once: what came before the wait (a fatal report's too, which waits for its
// key) before the wait's screenshot and state lines, then the line delivered. And at the end
// of the run. A wait with no screenshot or state lines writes once.
void HeadlessBackend::WaitForInput() {
    if (EndSignals::Pending()) throw ProgramEnd{};
    if (next_ < script_.size() && !script_[next_].IsInput()) FlushTrace();
    RunToNextInput();
    // DeliverInput indexes the script at next_, so the end must be caught here.
    if (next_ == script_.size()) {
        FlushTrace();
        throw InputExhausted{};
    }
    DeliverInput();
    FlushTrace();
}

void HeadlessBackend::DeliverInput() {
    const ScriptLine line = script_[next_];
    t_us_ = std::max(t_us_, Core().ToneEndMicros());
    if (line.kind == ScriptLine::Kind::Type) {
        const char c = line.text[typed_];
        TraceInput(TypedKeyLine(c));
        Input().PushKey(std::string(1, c));
        if (++typed_ < line.text.size()) return;
        typed_ = 0;
        ++next_;
        return;
    }
    ++next_;
    if (line.IsSessionRequest()) {
        PassOn(line);
        return;
    }
    TraceInput(line.text);
    if (line.kind == ScriptLine::Kind::Key) {
        Input().PushKey(line.key);
    } else {
        Input().MovePointer(line.x, line.y);
        Input().PressButtons(line.buttons);
        Input().ReleaseButtons(line.buttons);
    }
}

// The request is the session's to carry out; the keys it types are traced as it types them,
// so that the trace holds what the game was given, as a replay's does.
void HeadlessBackend::PassOn(const ScriptLine& line) {
    if (!commands_) return;
    if (line.kind == ScriptLine::Kind::QuickPick)
        commands_->QuickPick(line.count == 0 ? std::nullopt : std::optional<int>(line.count));
    else
        commands_->AutoPlay(line.count, line.stop_at_win == 0 ? std::nullopt : std::optional<int32_t>(line.stop_at_win));
}

void HeadlessBackend::StartTone(int hz, double ticks, int64_t start_us, int64_t) {
    if (!trace_) return;  // a run without a trace spends nothing on building its lines
    tone_lines_.Append(lines_, start_us, hz, ticks);
    TraceLine();
}

void HeadlessBackend::StartAlert(int64_t start_us) {
    if (!trace_) return;
    AppendBeepLine(lines_, start_us);
    TraceLine();
}

void HeadlessBackend::TraceInput(std::string_view line) {
    if (!trace_) return;
    AppendInputLine(lines_, t_us_, line);
    TraceLine();
}

void HeadlessBackend::TraceLine() {
    // Tested after a whole line is appended, so a block always ends at a line's end.
    if (lines_.size() < kTraceBlockBytes) return;
    trace_->Append(lines_);
    lines_.clear();
}

void HeadlessBackend::FlushTrace() {
    if (!trace_) return;
    trace_->Append(lines_);
    lines_.clear();
    trace_->Flush();
}

nlohmann::json HeadlessBackend::State() const {
    nlohmann::json state = nlohmann::json::object();
    if (game_fields_) game_fields_(state);
    const Page& page = Core().CurrentPage();
    state["ended"] = nullptr;
    state["exit_code"] = nullptr;
    state["t_us"] = t_us_;
    state["grid"] = {page.Columns(), page.Rows()};
    nlohmann::json text = nlohmann::json::array(), ink = nlohmann::json::array();
    for (int row = 1; row <= page.Rows(); ++row) {
        std::string colours;
        for (const uint8_t c : page.InkRow(row)) colours += kHexDigits[c];
        text.push_back(Cp437ToUtf8(page.TextRow(row)));
        ink.push_back(colours);
    }
    state["text"] = text;
    state["ink"] = ink;
    return state;
}

void HeadlessBackend::WriteState(const std::filesystem::path& file, const nlohmann::json& state) const {
    WriteOutputFile(file, "state", state.dump(1) + '\n');
}

void HeadlessBackend::Finish(const std::string& ended, int exit_code, const std::string& error,
                             const std::optional<std::filesystem::path>& state,
                             const std::optional<std::filesystem::path>& screenshot) {
    RunToNextInput();
    FlushTrace();
    if (state) {
        nlohmann::json dump = State();
        dump["ended"] = ended;
        dump["exit_code"] = exit_code;
        if (!error.empty()) dump["error"] = error;
        WriteState(*state, dump);
    }
    if (screenshot) WritePagePng(Core().CurrentPage(), *screenshot);
}

}  // namespace keno
