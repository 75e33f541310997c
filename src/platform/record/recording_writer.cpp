/*
 * Turns a setup, events, checkpoints and a final digest into the text lines of a recording. The
 * constructor writes the header, so it comes first in the sink; after that each call adds one
 * whole line in a single write. Event lines hold differences from the event before and checkpoint
 * lines can refer to the values before, so the order of calls is part of the meaning.
 * RecordingText drives the same writer over a memory sink to turn a whole recording back into
 * text.
 */
#include "platform/record/recording_writer.h"

#include <algorithm>

#include "platform/record/recording_words.h"

namespace keno {
namespace {

const char* RefusalWord(ErrorCode code) {
    for (const RefusalName& r : kRefusals)
        if (r.code == code) return r.name;
    // A code that kRefusals does not list is written as "path", since the reader takes only the
    // names in that table.
    return "path";
}

}  // namespace

RecordingWriter::RecordingWriter(RecordingSink& sink, const RecordingSetup& setup) : sink_(sink) {
    std::string picks;
    switch (setup.picks.kind) {
    case FileStart::Kind::Absent: picks = "absent"; break;
    case FileStart::Kind::Refused: picks = std::string("refused ") + RefusalWord(setup.picks.refusal); break;
    case FileStart::Kind::Bytes:
        picks = "bytes " + std::to_string(setup.picks.bytes.size()) +
                (setup.picks.bytes.empty() ? "" : " " + HexBytes(setup.picks.bytes));
        break;
    }
    sink_.Write(std::string(kRecordingMagic) + " " + std::to_string(kRecordingVersion) + "\n" + "mouse " +
                std::to_string(setup.mouse.installed) + " " + std::to_string(setup.mouse.present) + " " +
                std::to_string(setup.mouse.buttons) + "\n" + "vga " + std::to_string(setup.vga) + "\n" + "clock " +
                std::to_string(setup.start_hundredths) + "\n" + "picks " + picks + "\n");
}

// A clock that steps back (it never should) is written as standing still, so that every
// recording the writer makes can be read.
void RecordingWriter::Event(const RecordedEvent& e) {
    // Times 100, 90, 120 are written as steps 100, 0, 20: last_us_ stays at 100 through the step
    // back, so the sum never runs ahead of the clock.
    const int64_t t_us = std::max(e.t_us, last_us_);
    std::string line = std::to_string(e.call - last_call_) + " " + std::to_string(t_us - last_us_) + " " +
                       kKindLetters[static_cast<std::size_t>(e.kind)];
    last_call_ = e.call;
    last_us_ = t_us;
    switch (e.kind) {
    case RecordedEvent::Kind::Key: line += " " + HexBytes(e.text); break;
    case RecordedEvent::Kind::Move: line += " " + std::to_string(e.x) + " " + std::to_string(e.y); break;
    case RecordedEvent::Kind::Press:
    case RecordedEvent::Kind::Release: line += " " + std::to_string(e.buttons); break;
    case RecordedEvent::Kind::Clock: line += " " + std::to_string(e.hundredths); break;
    case RecordedEvent::Kind::FileFailed:
        line += std::string(" ") + kFileOperationNames[static_cast<std::size_t>(e.operation)] + " " +
                RefusalWord(e.error) + " " + HexBytes(e.text);
        break;
    case RecordedEvent::Kind::Ended:
    case RecordedEvent::Kind::Exhausted: break;
    }
    sink_.Write(line + "\n");
}

void RecordingWriter::Check(int64_t games, const std::vector<std::string>& values) {
    std::string line = "g " + std::to_string(games);
    for (std::size_t i = 0; i < values.size();) {
        std::size_t run = 0;
        // Values are compared at the same index only: after "5 7 9", the values "5 7 8" become "=2
        // 8". The first checkpoint has nothing before it and is written out in full.
        while (i + run < values.size() && i + run < last_values_.size() && values[i + run] == last_values_[i + run])
            ++run;
        line += run > 0 ? " =" + std::to_string(run) : " " + values[i];
        i += std::max<std::size_t>(run, 1);
    }
    last_values_ = values;
    sink_.Write(line + "\n");
}

// The values already contain their runs, so they are written as they stand, and last_values_ is
// not updated.
void RecordingWriter::Check(const Checkpoint& checkpoint) {
    sink_.Write("g " + std::to_string(checkpoint.games) + " " + checkpoint.values + "\n");
}

void RecordingWriter::End(const nlohmann::ordered_json& digest) { sink_.Write("end " + digest.dump() + "\n"); }

std::string RecordingText(const Recording& recording) {
    MemorySink sink;
    RecordingWriter writer(sink, recording.setup);
    auto checkpoint = recording.checkpoints.begin();
    // One pass more than there are events, so that checkpoints after the last event are written
    // too.
    for (std::size_t i = 0; i <= recording.events.size(); ++i) {
        for (; checkpoint != recording.checkpoints.end() && checkpoint->events_before <= i; ++checkpoint)
            writer.Check(*checkpoint);
        if (i < recording.events.size()) writer.Event(recording.events[i]);
    }
    if (recording.end) writer.End(*recording.end);
    return sink.Bytes();
}

}  // namespace keno
