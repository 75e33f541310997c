#include "platform/record/recording_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/day_clock.h"
#include "platform/host/escaped.h"
#include "platform/host/read_file.h"
#include "platform/record/recording_words.h"

namespace keno {
namespace {

// Calls and microseconds add up to at most this (about 2000 years of microseconds), far from
// where they could overflow.
constexpr int64_t kMaxStep = int64_t{1} << 56;
constexpr int kMaxPointer = 1'000'000;  // a pointer far outside the page is still only clamped
constexpr std::size_t kMaxWhereBytes = 255;  // where an error happened: an operation and a file name

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = line.find(' ', start);
        words.push_back(line.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos) return words;
        start = space + 1;
    }
}

// The lines of a recording as they are read, with the number of the current one for messages.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    std::string_view Next() {
        const std::size_t end = text_.find('\n', at_);
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++number_;
        return line;
    }
    [[noreturn]] void Bad(const std::string& why) const {
        throw RecordingError("recording line " + std::to_string(number_) + ": " + why);
    }
    // The whole word as a number from min to max.
    int64_t Number(std::string_view word, const char* what, int64_t min, int64_t max) const {
        int64_t value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (word.empty() || error != std::errc{} || end != word.data() + word.size() || value < min || value > max)
            Bad(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", not '" + Escaped(word) + "'");
        return value;
    }
    // The next header line, which must start with `name` and have `count` words after it.
    std::vector<std::string_view> Header(const char* name, std::size_t min_count, std::size_t max_count) {
        if (AtEnd()) throw RecordingError(std::string("truncated recording: the header has no ") + name + " line");
        std::vector<std::string_view> words = Words(Next());
        if (words[0] != name) Bad(std::string("expected the ") + name + " line, not '" + Escaped(words[0]) + "'");
        if (words.size() - 1 < min_count || words.size() - 1 > max_count)
            Bad(std::string("the ") + name + " line has the wrong number of values");
        words.erase(words.begin());
        return words;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

RecordingSetup ParseHeader(Lines& lines) {
    RecordingSetup setup;
    const std::vector<std::string_view> mouse = lines.Header("mouse", 3, 3);
    setup.mouse.installed = lines.Number(mouse[0], "the driver's presence", 0, 1) == 1;
    setup.mouse.present = lines.Number(mouse[1], "the mouse's presence", 0, 1) == 1;
    setup.mouse.buttons = static_cast<int16_t>(lines.Number(mouse[2], "the buttons", -32768, 32767));
    setup.vga = lines.Number(lines.Header("vga", 1, 1)[0], "vga", 0, 1) == 1;
    setup.start_hundredths = lines.Number(lines.Header("clock", 1, 1)[0], "the clock", 0, kHundredthsPerDay - 1);
    const std::vector<std::string_view> picks = lines.Header("picks", 1, 3);
    if (picks[0] == "absent" && picks.size() == 1) {
        setup.picks = {FileStart::Kind::Absent, ErrorCode::PathFileAccessError, ""};
    } else if (picks[0] == "refused" && picks.size() == 2) {
        const auto it = std::find_if(kRefusals.begin(), kRefusals.end(), [&](const RefusalName& r) {
            return picks[1] == r.name && r.code != ErrorCode::FileNotFound;
        });
        if (it == kRefusals.end()) lines.Bad("unknown refusal '" + Escaped(picks[1]) + "'");
        setup.picks = {FileStart::Kind::Refused, it->code, ""};
    } else if (picks[0] == "bytes" && picks.size() >= 2) {
        const int64_t count = lines.Number(picks[1], "the picks file's length", 0, kMaxInputBytes);
        const std::optional<std::string> bytes = BytesFromHex(picks.size() == 3 ? picks[2] : "");
        if (!bytes) lines.Bad("the picks file's bytes are not lower-case hex digits in pairs");
        if (static_cast<int64_t>(bytes->size()) != count) lines.Bad("the picks file's bytes do not match its length");
        setup.picks = {FileStart::Kind::Bytes, ErrorCode::PathFileAccessError, *bytes};
    } else {
        lines.Bad("the picks line takes absent, refused WHY or bytes N HEX");
    }
    return setup;
}

RecordedEvent ParseEvent(const Lines& lines, const std::vector<std::string_view>& words, int64_t& call,
                         int64_t& t_us) {
    if (words.size() < 3) lines.Bad("an event takes its calls, its microseconds and its kind");
    RecordedEvent event;
    call += lines.Number(words[0], "the calls", 0, kMaxStep - call);
    t_us += lines.Number(words[1], "the microseconds", 0, kMaxStep - t_us);
    event.call = call;
    event.t_us = t_us;
    const auto letter = std::find(kKindLetters.begin(), kKindLetters.end(), words[2].size() == 1 ? words[2][0] : '?');
    if (letter == kKindLetters.end()) lines.Bad("unknown event '" + Escaped(words[2]) + "'");
    event.kind = static_cast<RecordedEvent::Kind>(letter - kKindLetters.begin());
    static constexpr std::array<std::size_t, 8> kArguments = {1, 2, 1, 1, 1, 0, 0, 3};
    if (words.size() - 3 != kArguments[letter - kKindLetters.begin()])
        lines.Bad(std::string("event ") + *letter + " takes " +
                  std::to_string(kArguments[letter - kKindLetters.begin()]) + " values");
    switch (event.kind) {
    case RecordedEvent::Kind::Key: {
        const std::optional<std::string> key = BytesFromHex(words[3]);
        if (!key || key->empty() || key->size() > 2 || (key->size() == 2 && (*key)[0] != '\0'))
            lines.Bad("a key is one character or 00 and a scan code, in hex");
        event.text = *key;
        break;
    }
    case RecordedEvent::Kind::Move:
        event.x = static_cast<int>(lines.Number(words[3], "x", -kMaxPointer, kMaxPointer));
        event.y = static_cast<int>(lines.Number(words[4], "y", -kMaxPointer, kMaxPointer));
        break;
    case RecordedEvent::Kind::Press:
    case RecordedEvent::Kind::Release:
        event.buttons = static_cast<int>(lines.Number(words[3], "the buttons", 0, 7));
        break;
    case RecordedEvent::Kind::Clock:
        event.hundredths = lines.Number(words[3], "the clock", 0, kHundredthsPerDay - 1);
        break;
    case RecordedEvent::Kind::FileFailed: {
        const auto operation = std::find(kFileOperationNames.begin(), kFileOperationNames.end(), words[3]);
        if (operation == kFileOperationNames.end()) lines.Bad("unknown file operation '" + Escaped(words[3]) + "'");
        event.operation = static_cast<FileOperation>(operation - kFileOperationNames.begin());
        const auto error = std::find_if(kRefusals.begin(), kRefusals.end(),
                                        [&](const RefusalName& r) { return words[4] == r.name; });
        if (error == kRefusals.end()) lines.Bad("unknown file error '" + Escaped(words[4]) + "'");
        event.error = error->code;
        const std::optional<std::string> where = BytesFromHex(words[5]);
        if (!where || where->empty() || where->size() > kMaxWhereBytes)
            lines.Bad("where a file operation failed is 1 to " + std::to_string(kMaxWhereBytes) + " bytes in hex");
        event.text = *where;
        break;
    }
    case RecordedEvent::Kind::Ended:
    case RecordedEvent::Kind::Exhausted: break;
    }
    return event;
}

// A checkpoint line: `g GAMES VALUE...`, a run `=N` standing for the next N values of the
// checkpoint before, which has `have` values; sets `have` to this one's count. The line is
// kept as it is written: its runs are checked here and expanded only where it is used.
Checkpoint ParseCheckpoint(const Lines& lines, std::string_view line, const std::vector<std::string_view>& words,
                           const Checkpoint* before, std::size_t events, std::size_t& have) {
    if (words.size() < 3) lines.Bad("a checkpoint takes its games and its values");
    Checkpoint checkpoint;
    checkpoint.games = lines.Number(words[1], "the games", before ? before->games : 0, kMaxStep);
    checkpoint.events_before = events;
    std::size_t count = 0;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '!' && c <= '~'; }))
            lines.Bad("a checkpoint's value is one word of the characters ! to ~");
        if (word[0] != '=') {
            ++count;
            continue;
        }
        const int64_t run = lines.Number(word.substr(1), "a run of values", 1, static_cast<int64_t>(have));
        if (count + static_cast<std::size_t>(run) > have) lines.Bad("a run goes past the values of the checkpoint before");
        count += static_cast<std::size_t>(run);
    }
    checkpoint.values = line.substr(words[0].size() + words[1].size() + 2);
    have = count;
    return checkpoint;
}

// The end line's digest, or nothing when it is not a JSON object. One that is too long or
// nested too deep is refused even as the last line, as a cut never makes one so: the
// comparison of values goes down a nesting by recursion, so the reader keeps no value past
// kMaxDigestDepth.
std::optional<nlohmann::ordered_json> ParseDigest(const Lines& lines, std::string_view text) {
    using Json = nlohmann::ordered_json;
    if (text.size() > kMaxDigestBytes)
        lines.Bad("the end line's digest is longer than " + std::to_string(kMaxDigestBytes) + " bytes");
    bool too_deep = false;
    // `depth` counts the lists and objects around the one that starts: 0 for the digest itself.
    const auto keep = [&](int depth, Json::parse_event_t event, Json&) {
        const bool starts = event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start;
        too_deep = too_deep || (starts && depth >= kMaxDigestDepth);
        return !too_deep;
    };
    Json digest = Json::parse(text, keep, false);
    if (too_deep) lines.Bad("the end line's digest nests deeper than " + std::to_string(kMaxDigestDepth));
    if (!digest.is_object()) return std::nullopt;
    return digest;
}

// Reads one line after the header, an event or a checkpoint, into `recording`; `values` is the
// count of the last checkpoint's values.
void ParseLine(const Lines& lines, std::string_view line, int version, Recording& recording, int64_t& call,
               int64_t& t_us, std::size_t& values) {
    const std::vector<std::string_view> words = Words(line);
    if (version >= 2 && words[0] == "g") {
        recording.checkpoints.push_back(ParseCheckpoint(
            lines, line, words, recording.checkpoints.empty() ? nullptr : &recording.checkpoints.back(),
            recording.events.size(), values));
    } else {
        recording.events.push_back(ParseEvent(lines, words, call, t_us));
    }
}

}  // namespace

Recording ParseRecording(std::string_view text) {
    if (text.empty()) throw RecordingError("empty file: not a keno recording");
    const std::size_t last_end = text.rfind('\n');
    const std::string_view magic = text.substr(0, text.find('\n'));
    const std::string prefix = std::string(kRecordingMagic) + " ";
    const bool ours = magic.substr(0, prefix.size()) == prefix;
    // Cut in its first line, a file is a recording cut short if it is the start of one.
    if (last_end == std::string_view::npos)
        throw RecordingError(ours || std::string_view(prefix).substr(0, magic.size()) == magic
                                 ? "truncated recording: the header has no mouse line"
                                 : "not a keno recording");
    if (!ours) throw RecordingError("not a keno recording");
    const std::string_view format = magic.substr(prefix.size());
    int version = 0;
    for (int known = 1; known <= kRecordingVersion; ++known)
        if (format == std::to_string(known)) version = known;
    if (version == 0)
        throw RecordingError("a keno recording of format '" + Escaped(format) + "'; this keno reads formats 1 to " +
                             std::to_string(kRecordingVersion));
    // A cut in the middle of a line leaves that line out.
    Lines lines(text.substr(0, last_end + 1));
    lines.Next();
    Recording recording;
    recording.version = version;
    recording.setup = ParseHeader(lines);
    int64_t call = 0, t_us = 0;
    std::size_t values = 0;
    while (!lines.AtEnd()) {
        const std::string_view line = lines.Next();
        // A last line that does not read is where the recording was cut.
        const bool last = lines.AtEnd();
        if (line.starts_with("end ")) {
            std::optional<nlohmann::ordered_json> end = ParseDigest(lines, line.substr(4));
            if (!end && !last) lines.Bad("the end line's digest is not a JSON object");
            if (end && !last) {
                lines.Next();
                lines.Bad("nothing may follow the end line");
            }
            recording.end = std::move(end);
            break;
        }
        try {
            ParseLine(lines, line, version, recording, call, t_us, values);
        } catch (const RecordingError&) {
            if (!last) throw;
        }
    }
    return recording;
}

Recording LoadRecording(const std::filesystem::path& file) {
    const std::string name = Escaped(file.string());
    std::string text;
    if (const std::string why = ReadWholeFile(file, kMaxRecordingBytes, "recording", text); !why.empty())
        throw RecordingError(why);
    try {
        return ParseRecording(text);
    } catch (const RecordingError& e) {
        throw RecordingError(name + ": " + e.what());
    }
}

}  // namespace keno
