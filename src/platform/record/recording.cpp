/*
 * Turns a session's setup, input events and state checkpoints into lines of text, and turns that
 * text back into the same structures. RecordingWriter pushes the header into a sink when it is
 * built, then one line per call, while ParseRecording walks the text through Lines and hands each
 * line to a helper. Event lines hold differences from the event before, and checkpoint lines may
 * point back at the checkpoint before, so writer and reader both carry running state and lines
 * only make sense in order. The word encodings at the top have to stay each other's inverse.
 * CheckpointDifference and FirstDifference then compare recorded state with a replay's and
 * describe the first mismatch.
 */
#include "platform/record/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "platform/day_clock.h"
#include "platform/error.h"
#include "platform/host/escaped.h"
#include "platform/number_text.h"
#include "platform/host/read_file.h"
#include "platform/paths.h"

namespace keno {
namespace {

// Calls and microseconds add up to at most this (about 2000 years of microseconds), far from
// where they could overflow.
constexpr int64_t kMaxStep = int64_t{1} << 56;
constexpr int kMaxPointer = 1'000'000;  // a pointer far outside the page is still only clamped

// How a picks file that could not be opened is named in the header.
struct RefusalName {
    ErrorCode code;
    const char* name;
};
// Searched both ways: RefusalWord goes from code to name when writing, ParseHeader from name to
// code when reading. A changed name makes recordings that hold the old one unreadable.
constexpr std::array<RefusalName, 5> kRefusals = {{
    {ErrorCode::PermissionDenied, "permission"},
    {ErrorCode::PathFileAccessError, "path"},
    {ErrorCode::DeviceIoError, "device"},
    {ErrorCode::DiskFull, "disk"},
    {ErrorCode::IllegalFunctionCall, "illegal"},
}};

// The one-letter names of the events, in the order of RecordedEvent::Kind.
constexpr std::array<char, 7> kKindLetters = {'k', 'm', 'p', 'r', 'c', 'q', 'x'};

// A code missing from the table is written as "path", so it reads back as PathFileAccessError and
// not as the original code.
const char* RefusalWord(ErrorCode code) {
    for (const RefusalName& r : kRefusals)
        if (r.code == code) return r.name;
    return "path";
}

std::string Hex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // The cast to unsigned char matters where char is signed: a byte of 128 or more would
        // otherwise shift to a negative index. Byte 0x41 takes digits 4 and 1.
        out += kHexDigits[static_cast<unsigned char>(c) >> 4];
        out += kHexDigits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Upper-case digits give -1 like any other character, so Unhex refuses them.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Empty input gives an empty string, not nullopt; callers that need at least one byte check for it
// themselves.
std::optional<std::string> Unhex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high << 4 | low);
    }
    return out;
}

// Splits at every single space and keeps empty words: "a  b" gives "a", "" and "b", so a doubled
// space shows up as a wrong word or count. Even an empty line gives one empty word, which is why
// callers may read words[0] unchecked. The words are views into the line's text, not copies.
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
    int Number() const { return number_; }
    // Needs a '\n' at or after at_: without one, end + 1 would wrap to 0 and the reading would
    // start over. ParseRecording guarantees it by passing text cut just after its last newline,
    // and callers test AtEnd first.
    std::string_view Next() {
        const std::size_t end = text_.find('\n', at_);
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++number_;
        return line;
    }
    // Names the line Next returned last. Because it never returns, callers use a value right after
    // their check, as ParseHeader does with *bytes.
    [[noreturn]] void Bad(const std::string& why) const {
        throw RecordingError("recording line " + std::to_string(number_) + ": " + why);
    }
    // The whole word as a number from min to max.
    int64_t Number(std::string_view word, const char* what, int64_t min, int64_t max) const {
        int64_t value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars stops at the first character that does not fit, so comparing `end` with the
        // word's end is what refuses "12x". It takes a minus sign but no plus sign or leading
        // space, and reports a value too big for int64_t as an error.
        if (word.empty() || error != std::errc{} || end != word.data() + word.size() || value < min || value > max)
            Bad(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", not '" + Escaped(word) + "'");
        return value;
    }
    // The next header line, which must start with `name` and have `count` words after it.
    std::vector<std::string_view> Header(const char* name, std::size_t min_count, std::size_t max_count) {
        // Tested before Next, so a header that stops early is reported as truncated and not as a
        // wrong line.
        if (AtEnd()) throw RecordingError(std::string("truncated recording: the header has no ") + name + " line");
        std::vector<std::string_view> words = Words(Next());
        if (words[0] != name) Bad(std::string("expected the ") + name + " line, not '" + Escaped(words[0]) + "'");
        if (words.size() - 1 < min_count || words.size() - 1 > max_count)
            Bad(std::string("the ") + name + " line has the wrong number of values");
        // Drops the name, so callers index the values from 0.
        words.erase(words.begin());
        return words;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

// The lines are read in one fixed order, mouse, vga, clock, picks, which has to match what
// RecordingWriter's constructor writes.
RecordingSetup ParseHeader(Lines& lines) {
    RecordingSetup setup;
    const std::vector<std::string_view> mouse = lines.Header("mouse", 3, 3);
    setup.mouse.installed = lines.Number(mouse[0], "the driver's presence", 0, 1) == 1;
    setup.mouse.present = lines.Number(mouse[1], "the mouse's presence", 0, 1) == 1;
    setup.mouse.buttons = static_cast<int16_t>(lines.Number(mouse[2], "the buttons", -32768, 32767));
    setup.vga = lines.Number(lines.Header("vga", 1, 1)[0], "vga", 0, 1) == 1;
    setup.start_hundredths = lines.Number(lines.Header("clock", 1, 1)[0], "the clock", 0, kHundredthsPerDay - 1);
    // One to three words fit some form of this line; the branches below check the exact count for
    // the form they handle.
    const std::vector<std::string_view> picks = lines.Header("picks", 1, 3);
    if (picks[0] == "absent" && picks.size() == 1) {
        setup.picks = {FileStart::Kind::Absent, ErrorCode::PathFileAccessError, ""};
    } else if (picks[0] == "refused" && picks.size() == 2) {
        const auto it = std::find_if(kRefusals.begin(), kRefusals.end(),
                                     [&](const RefusalName& r) { return picks[1] == r.name; });
        if (it == kRefusals.end()) lines.Bad("unknown refusal '" + Escaped(picks[1]) + "'");
        setup.picks = {FileStart::Kind::Refused, it->code, ""};
    } else if (picks[0] == "bytes" && picks.size() >= 2) {
        const int64_t count = lines.Number(picks[1], "the picks file's length", 0, kMaxInputBytes);
        // The writer leaves the hex word out for an empty file, so "bytes 0" reads as no bytes,
        // and "bytes 2 4142" as "AB".
        const std::optional<std::string> bytes = Unhex(picks.size() == 3 ? picks[2] : "");
        if (!bytes) lines.Bad("the picks file's bytes are not lower-case hex digits in pairs");
        // The length is a cross-check on the hex: "bytes 3 4142" is refused because only two bytes
        // came out.
        if (static_cast<int64_t>(bytes->size()) != count) lines.Bad("the picks file's bytes do not match its length");
        setup.picks = {FileStart::Kind::Bytes, ErrorCode::PathFileAccessError, *bytes};
    } else {
        lines.Bad("the picks line takes absent, refused WHY or bytes N HEX");
    }
    return setup;
}

RecordedEvent ParseEvent(const Lines& lines, const std::vector<std::string_view>& words, int64_t& call,
                         int64_t& t_us) {
    // `call` and `t_us` are running totals kept by ParseRecording, and the line holds only the
    // steps to add. With totals 10 and 5000, "3 250 k 41" is key "A" at call 13 and 5250
    // microseconds, and the next event counts on from there.
    if (words.size() < 3) lines.Bad("an event takes its calls, its microseconds and its kind");
    RecordedEvent event;
    // The upper bound is what is left below kMaxStep, so the total can't pass it and the next
    // bound can't turn negative.
    call += lines.Number(words[0], "the calls", 0, kMaxStep - call);
    t_us += lines.Number(words[1], "the microseconds", 0, kMaxStep - t_us);
    event.call = call;
    event.t_us = t_us;
    // A kind word that isn't exactly one character is looked up as '?', which is not among the
    // letters, so it ends in the unknown event message.
    const auto letter = std::find(kKindLetters.begin(), kKindLetters.end(), words[2].size() == 1 ? words[2][0] : '?');
    if (letter == kKindLetters.end()) lines.Bad("unknown event '" + Escaped(words[2]) + "'");
    // The letter's position is the enum's value. kKindLetters, kArguments and RecordedEvent::Kind
    // must keep the same order: 'm' is at position 1, which is Move, which takes 2 values.
    event.kind = static_cast<RecordedEvent::Kind>(letter - kKindLetters.begin());
    static constexpr std::array<std::size_t, 7> kArguments = {1, 2, 1, 1, 1, 0, 0};
    if (words.size() - 3 != kArguments[letter - kKindLetters.begin()])
        lines.Bad(std::string("event ") + *letter + " takes " +
                  std::to_string(kArguments[letter - kKindLetters.begin()]) + " values");
    switch (event.kind) {
    case RecordedEvent::Kind::Key: {
        const std::optional<std::string> key = Unhex(words[3]);
        // "41" passes as one character and "003b" as 00 and a scan code; "4142" is refused because
        // the first of two bytes isn't zero.
        if (!key || key->empty() || key->size() > 2 || (key->size() == 2 && (*key)[0] != '\0'))
            lines.Bad("a key is one character or 00 and a scan code, in hex");
        event.key = *key;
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
    case RecordedEvent::Kind::Ended:
    case RecordedEvent::Kind::Exhausted: break;
    }
    return event;
}

// A checkpoint line: `g GAMES VALUE...`, a run `=N` standing for the next N values of the
// checkpoint before.
Checkpoint ParseCheckpoint(const Lines& lines, const std::vector<std::string_view>& words, const Checkpoint* before,
                           std::size_t events) {
    // Traced with a checkpoint before of 10 20 30 40: in "g 4 =2 7 =1" the run =2 copies 10 and
    // 20, 7 is taken as written, and =1 copies the value at index 3, giving 10 20 7 40.
    if (words.size() < 3) lines.Bad("a checkpoint takes its games and its values");
    Checkpoint checkpoint;
    // The count of games may stay the same from one checkpoint to the next but not go down.
    checkpoint.games = lines.Number(words[1], "the games", before ? before->games : 0, kMaxStep);
    checkpoint.events_before = events;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '!' && c <= '~'; }))
            lines.Bad("a checkpoint's value is one word of the characters ! to ~");
        // A leading '=' can only mean a run, since Word escapes every '=' inside a value.
        if (word[0] != '=') {
            checkpoint.values.emplace_back(word);
            continue;
        }
        // A run copies from the same index it will fill, so `at` is both the length so far and the
        // start in the checkpoint before.
        const std::size_t at = checkpoint.values.size(), have = before ? before->values.size() : 0;
        // Without a checkpoint before, `have` is 0 and the range 1 to 0 holds nothing, so any run
        // is refused here and `before` is never null at the copy below.
        const int64_t run = lines.Number(word.substr(1), "a run of values", 1, static_cast<int64_t>(have));
        if (at + static_cast<std::size_t>(run) > have) lines.Bad("a run goes past the values of the checkpoint before");
        checkpoint.values.insert(checkpoint.values.end(), before->values.begin() + static_cast<std::ptrdiff_t>(at),
                                 before->values.begin() + static_cast<std::ptrdiff_t>(at + run));
    }
    return checkpoint;
}

// Refuses a digest that is too long or nested too deep before it is read: the JSON reader
// and the comparison of values go down a nesting by recursion.
void CheckDigestBounds(const Lines& lines, std::string_view digest) {
    if (digest.size() > kMaxDigestBytes)
        lines.Bad("the end line's digest is longer than " + std::to_string(kMaxDigestBytes) + " bytes");
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const char c = digest[i];
        if (in_string) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            // Brackets inside strings are not counted as nesting.
            if (c == '\\') ++i;
            in_string = c != '"';
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // The digest object itself is level 1. With a limit of 2, {"a":[1]} passes and
            // {"a":[[1]]} is refused at its second '['.
            if (++depth > kMaxDigestDepth)
                lines.Bad("the end line's digest nests deeper than " + std::to_string(kMaxDigestDepth));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// Reads one line after the header into `recording`; false at the end line.
bool ParseLine(Lines& lines, std::string_view line, int version, Recording& recording, int64_t& call,
               int64_t& t_us) {
    if (line.substr(0, 4) == "end ") {
        // With exceptions turned off, text that is not JSON gives a discarded value, which is no
        // object and so fails the next check.
        nlohmann::ordered_json end = nlohmann::ordered_json::parse(line.substr(4), nullptr, false);
        if (!end.is_object()) lines.Bad("the end line's digest is not a JSON object");
        if (!lines.AtEnd()) {
            // Moves on first, so that the message carries the number of the extra line and not
            // that of the end line.
            lines.Next();
            lines.Bad("nothing may follow the end line");
        }
        recording.end = std::move(end);
        return false;
    }
    const std::vector<std::string_view> words = Words(line);
    // In format 1 a "g" line falls through to ParseEvent, which refuses it.
    if (version >= 2 && words[0] == "g") {
        // The pointer to the last checkpoint is only used while ParseCheckpoint runs. push_back
        // may move the elements, so it must not be kept beyond this call.
        recording.checkpoints.push_back(ParseCheckpoint(
            lines, words, recording.checkpoints.empty() ? nullptr : &recording.checkpoints.back(),
            recording.events.size()));
    } else {
        recording.events.push_back(ParseEvent(lines, words, call, t_us));
    }
    return true;
}

std::string Shown(const nlohmann::ordered_json& value) {
    // Bytes that are not valid UTF-8 are replaced; dump's default would throw while a message is
    // being built.
    const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return text.size() <= 60 ? text : text.substr(0, 57) + "...";
}

// An empty list does not count: as hex it would be an empty word, which ParseCheckpoint refuses.
// CheckpointValues writes it as the JSON text "[]" instead.
bool IsByteList(const nlohmann::ordered_json& value) {
    return value.is_array() && !value.empty() && std::all_of(value.begin(), value.end(), [](const auto& item) {
               if (!item.is_number_integer()) return false;
               const auto n = item.template get<int64_t>();
               return n >= 0 && n <= 255;
           });
}

// Keeps a value to one non-empty word, since Words splits at spaces: "a b" becomes "a%20b". An
// empty string becomes a lone "%", which can't be mistaken for the string "%", written "%25".
std::string Word(std::string_view bytes) {
    if (bytes.empty()) return "%";
    std::string word;
    for (const char c : bytes) {
        if (c < '!' || c > '~' || c == '%' || c == '=') {
            word += '%';
            word += Hex(std::string_view(&c, 1));
        } else {
            word += c;
        }
    }
    return word;
}

std::string Unword(std::string_view word) {
    std::string bytes;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // For the lone "%" nothing follows, Unhex gives an empty string and the size test fails,
        // so the '%' is dropped and the result is empty. A '%' without two hex digits after it is
        // dropped too, and what follows is kept as it is.
        const std::optional<std::string> byte = word[i] == '%' ? Unhex(word.substr(i + 1, 2)) : std::nullopt;
        if (byte && byte->size() == 1) {
            bytes += *byte;
            i += 2;
        } else if (word[i] != '%') {
            bytes += word[i];
        }
    }
    return bytes;
}

// A recorded value shown as the state dump shows it, read the way `like` (the replay's value of
// the same field) is written.
std::string ShownWord(std::string_view word, const nlohmann::ordered_json& like) {
    if (like.is_string()) return Shown(Unword(word));
    // The word alone doesn't say whether it is hex or text, so the type of the replay's value
    // decides. A word that isn't hex, such as "[]", falls through and is shown as text.
    if (like.is_array() && word.size() % 2 == 0) {
        if (const std::optional<std::string> bytes = Unhex(word)) {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            // The cast keeps bytes of 128 and more from being listed as negative numbers.
            for (const char b : *bytes) list.push_back(static_cast<unsigned char>(b));
            return Shown(list);
        }
    }
    const std::string text = Unword(word);
    return text.size() <= 60 ? text : text.substr(0, 57) + "...";
}

}  // namespace

FileSink::FileSink(const std::filesystem::path& file) : path_(file) {
    const auto fail = [&](int error) {
        throw OutputError("cannot write recording " + path_.string() + ": " + std::generic_category().message(error));
    };
    // A device, a FIFO or a pipe holds no file to keep: it is written as it is, opened without
    // blocking so that a FIFO nobody reads is refused at once, as every output is.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        fd_ = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        const int flags = fd_ < 0 ? -1 : ::fcntl(fd_, F_GETFL);
        // Blocking is turned back on after the open, so that Write waits for a slow reader and
        // does not fail with EAGAIN.
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) fail(errno);
        // made_ stays empty here, which keeps Write from ever unlinking a device or a FIFO.
        return;
    }
    // A link to a missing file is written through it: the file it names is made.
    std::error_code ec;
    const std::filesystem::path target = FollowLinks(file, ec);
    // O_EXCL below refuses a name that is itself a link, even one to a missing file, so the target
    // has to be opened by its own name. A link to an existing file keeps `file`, meets EEXIST and
    // gets a numbered name beside the link.
    std::filesystem::path made = !ec && std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec)) &&
                                         !std::filesystem::exists(std::filesystem::symlink_status(target, ec))
                                     ? target
                                     : file;
    const std::string stem = file.stem().string(), extension = file.extension().string();
    for (int n = 2;; ++n) {
        // O_EXCL makes the check and the creation one step, so an existing file is never
        // overwritten, even if it appears just before this call.
        fd_ = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ >= 0) break;
        // Only a taken name leads to another try; any other error ends the search at once. The
        // first pass tries the name as given, the next "-2", and the last name tried ends in
        // "-9999".
        if (errno != EEXIST || n > 9999) fail(errno);
        path_ = made = file.parent_path() / (stem + "-" + std::to_string(n) + extension);
    }
    // For a link this is the target while path_ keeps the link's name, so a failed first write
    // removes the file made and leaves the link.
    made_ = made;
}

// The constructor throws unless it has a descriptor, and copying is deleted, so this closes a
// valid one exactly once.
FileSink::~FileSink() { ::close(fd_); }

void FileSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes: if 60 of 100 go out, the loop goes on with the
        // other 40.
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno and is reported as EIO; trying again could loop
            // forever.
            const int error = n < 0 ? errno : EIO;
            // Only a file without one complete Write is removed. After that a failure leaves the
            // file in place, with the lines already recorded.
            if (!wrote_ && !made_.empty()) ::unlink(made_.c_str());
            throw OutputError("cannot write recording " + path_.string() + ": " +
                              std::generic_category().message(error));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    wrote_ = true;
}

// Keeps a reference to the sink, which must outlive the writer.
RecordingWriter::RecordingWriter(RecordingSink& sink, const RecordingSetup& setup) : sink_(sink) {
    std::string picks;
    switch (setup.picks.kind) {
    case FileStart::Kind::Absent: picks = "absent"; break;
    case FileStart::Kind::Refused: picks = std::string("refused ") + RefusalWord(setup.picks.refusal); break;
    case FileStart::Kind::Bytes:
        picks = "bytes " + std::to_string(setup.picks.bytes.size()) +
                (setup.picks.bytes.empty() ? "" : " " + Hex(setup.picks.bytes));
        break;
    }
    // The whole header goes out in one Write, so FileSink treats a partly written header as a
    // failed first write and removes the file.
    sink_.Write(std::string(kRecordingMagic) + " " + std::to_string(kRecordingVersion) + "\n" + "mouse " +
                std::to_string(setup.mouse.installed) + " " + std::to_string(setup.mouse.present) + " " +
                std::to_string(setup.mouse.buttons) + "\n" + "vga " + std::to_string(setup.vga) + "\n" + "clock " +
                std::to_string(setup.start_hundredths) + "\n" + "picks " + picks + "\n");
}

// A clock that steps back (it never should) is written as standing still, so that every
// recording the writer makes can be read.
void RecordingWriter::Event(const RecordedEvent& e) {
    // With last_us_ at 5000, an event at 4800 is written with a step of 0. Calls get no such
    // treatment: e.call must not be below the call before, or the step would be negative and the
    // reader would refuse it.
    const int64_t t_us = std::max(e.t_us, last_us_);
    std::string line = std::to_string(e.call - last_call_) + " " + std::to_string(t_us - last_us_) + " " +
                       kKindLetters[static_cast<std::size_t>(e.kind)];
    last_call_ = e.call;
    // Stores the adjusted time, not e.t_us, because the reader's total stands there and the next
    // step is added to it.
    last_us_ = t_us;
    switch (e.kind) {
    case RecordedEvent::Kind::Key: line += " " + Hex(e.key); break;
    case RecordedEvent::Kind::Move: line += " " + std::to_string(e.x) + " " + std::to_string(e.y); break;
    case RecordedEvent::Kind::Press:
    case RecordedEvent::Kind::Release: line += " " + std::to_string(e.buttons); break;
    case RecordedEvent::Kind::Clock: line += " " + std::to_string(e.hundredths); break;
    case RecordedEvent::Kind::Ended:
    case RecordedEvent::Kind::Exhausted: break;
    }
    sink_.Write(line + "\n");
}

// After 10 20 30, the values 10 25 30 are written as "=1 25 =1". The first checkpoint has nothing
// to compare with, so its values are written in full. Values must already be words as
// CheckpointValues makes them: an empty one, or one with a space or a leading '=', would not read
// back.
void RecordingWriter::Check(int64_t games, const std::vector<std::string>& values) {
    std::string line = "g " + std::to_string(games);
    for (std::size_t i = 0; i < values.size();) {
        std::size_t run = 0;
        while (i + run < values.size() && i + run < last_values_.size() && values[i + run] == last_values_[i + run])
            ++run;
        line += run > 0 ? " =" + std::to_string(run) : " " + values[i];
        // Steps over the run, or over the one value written out; a bare run of 0 would never move
        // on.
        i += std::max<std::size_t>(run, 1);
    }
    last_values_ = values;
    sink_.Write(line + "\n");
}

// dump() without an indent puts no line break in the text, which keeps the digest on one line. It
// throws on strings that are not valid UTF-8.
void RecordingWriter::End(const nlohmann::ordered_json& digest) { sink_.Write("end " + digest.dump() + "\n"); }

std::string RecordingText(const Recording& recording) {
    MemorySink sink;
    RecordingWriter writer(sink, recording.setup);
    auto checkpoint = recording.checkpoints.begin();
    // Runs one step past the last event, so that checkpoints after all events are still written. A
    // checkpoint with events_before 2 comes out at i = 2, after events 0 and 1. The checkpoints
    // must be sorted by events_before, as ParseRecording leaves them.
    for (std::size_t i = 0; i <= recording.events.size(); ++i) {
        for (; checkpoint != recording.checkpoints.end() && checkpoint->events_before <= i; ++checkpoint)
            writer.Check(checkpoint->games, checkpoint->values);
        if (i < recording.events.size()) writer.Event(recording.events[i]);
    }
    if (recording.end) writer.End(*recording.end);
    return sink.Bytes();
}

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
    // The format must match exactly: "01" or "1 " is refused like an unknown number.
    const int version = format == "1" ? 1 : format == std::to_string(kRecordingVersion) ? kRecordingVersion : 0;
    if (version == 0)
        throw RecordingError("a keno recording of format '" + Escaped(format) + "'; this keno reads formats 1 and " +
                             std::to_string(kRecordingVersion));
    // A cut in the middle of a line leaves that line out.
    Lines lines(text.substr(0, last_end + 1));
    lines.Next();
    Recording recording;
    // Outside the try below, so a header error is thrown even when it is in the last line.
    recording.setup = ParseHeader(lines);
    int64_t call = 0, t_us = 0;
    while (!lines.AtEnd()) {
        const std::string_view line = lines.Next();
        // Read before ParseLine, which may itself move on a line when something follows the end
        // line.
        const bool last = lines.AtEnd();
        // Also outside the try: an oversized digest is an error even in the last line, where other
        // faults count as a cut.
        if (line.substr(0, 4) == "end ") CheckDigestBounds(lines, line.substr(4));
        try {
            // Both parsers throw before anything is appended, so when a bad last line is dropped
            // the recording holds only lines that read completely.
            if (!ParseLine(lines, line, version, recording, call, t_us)) break;
        } catch (const RecordingError&) {
            // A last line that does not read is where the recording was cut.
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
        // Returning from here is fine although `text` dies with this function: the recording holds
        // strings of its own, not views into it.
        return ParseRecording(text);
    } catch (const RecordingError& e) {
        throw RecordingError(name + ": " + e.what());
    }
}

// Gives exactly one word per field, without its name: credits 120, name "a b" and cells [1,16]
// become "120", "a%20b" and "0110". Recorded values are matched by position alone, so adding,
// removing or reordering fields of the state makes older checkpoints compare against the wrong
// field.
std::vector<std::string> CheckpointValues(const nlohmann::ordered_json& state) {
    std::vector<std::string> values;
    for (const auto& [name, value] : state.items()) {
        if (value.is_number_integer()) {
            values.push_back(value.dump());
        } else if (value.is_string()) {
            values.push_back(Word(value.get<std::string>()));
        } else if (IsByteList(value)) {
            std::string bytes;
            for (const auto& item : value) bytes += static_cast<char>(item.get<int>());
            values.push_back(Hex(bytes));
        } else {
            values.push_back(Word(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
        }
    }
    return values;
}

// Walks the replay's fields, as only they carry names, and compares the encoded words by index. A
// mismatch in a shared position is reported before a differing count; surplus recorded values only
// show up after the loop.
std::optional<std::string> CheckpointDifference(const Checkpoint& recorded, const nlohmann::ordered_json& replayed) {
    const std::vector<std::string> values = CheckpointValues(replayed);
    std::size_t i = 0;
    for (const auto& [name, value] : replayed.items()) {
        if (i >= recorded.values.size())
            return "the recording holds " + std::to_string(recorded.values.size()) + " values, the replay " +
                   std::to_string(values.size());
        if (recorded.values[i] != values[i])
            return name + " was " + ShownWord(recorded.values[i], value) + ", the replay has " + Shown(value);
        ++i;
    }
    if (recorded.values.size() != values.size())
        return "the recording holds " + std::to_string(recorded.values.size()) + " values, the replay " +
               std::to_string(values.size());
    return std::nullopt;
}

// Matches fields by name, so their order at the top level doesn't matter. The first loop finds
// changed and missing fields, the second those only the replay has.
std::optional<std::string> FirstDifference(const nlohmann::ordered_json& recorded,
                                           const nlohmann::ordered_json& replayed) {
    for (const auto& [key, value] : recorded.items()) {
        const auto it = replayed.find(key);
        if (it == replayed.end()) return key + " was " + Shown(value) + ", the replay has none";
        if (*it != value) return key + " was " + Shown(value) + ", the replay has " + Shown(*it);
    }
    for (const auto& [key, value] : replayed.items())
        if (!recorded.contains(key)) return key + " was not recorded, the replay has " + Shown(value);
    return std::nullopt;
}

}  // namespace keno
