/*
 * Checks a whole script up front and decodes single lines again on demand. LoadScript reads the
 * file and hands its text to ParseScript, which walks the action lines twice, first to count them
 * and then to check each with ParseLine and note its place. Script::operator[] later turns such a
 * place back into a ScriptLine through the same ParseLine, except for type lines. A bad line
 * throws ScriptError from ParseScript, before a Script exists.
 */
#include "platform/headless/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/day_clock.h"
#include "platform/number_text.h"
#include "facts/game_facts.h"
#include "platform/host/key_table.h"
#include "platform/host/session_commands.h"
#include "platform/host/read_file.h"

namespace keno {
namespace {

[[noreturn]] void Bad(int line, const std::string& why) {
    throw ScriptError("script line " + std::to_string(line) + ": " + why);
}

// The whole text must be the number: "12x" stops before the end, and an empty text, a leading '+'
// or a value too big for an int fails as well.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// 0x20 to 0x7E, so the space counts as printable, while a tab or a byte of a multi-byte UTF-8
// character does not.
bool IsPrintable(char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F; }
bool IsPrintable(std::string_view s) { return s.size() == 1 && IsPrintable(s[0]); }

std::string Quoted(std::string_view text) { return "'" + Escaped(text) + "'"; }

std::vector<std::string> Words(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::vector<std::string> list;
    for (std::string w; words >> w;) list.push_back(w);
    return list;
}


// One action line's body (past its leading blanks, without its line end), checked and
// decoded; adds a wait to `total_wait_us`.
ScriptLine ParseLine(std::string_view body, int number, int64_t& total_wait_us) {
    const std::size_t space = body.find(' ');
    // Only the first space separates, and any further ones belong to the argument: "key" followed
    // by two spaces is the space key. A tab does not end the command.
    const std::string_view command = body.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? "" : body.substr(space + 1);
    // A bad line of a known command is quoted whole.
    auto bad_line = [&](const std::string& why) { Bad(number, why + ": " + Quoted(body)); };
    // Branches that only fill in fields keep the whole body as the text, which the trace needs.
    // Type, screenshot and state lines replace it with their argument.
    ScriptLine line{ScriptLine::Kind::Key, number, body};
    if (command == "key") {
        if (IsPrintable(rest)) {
            line.key = std::string(rest);
        } else if (const KeyFacts* named = KeyNamed(rest)) {
            line.key = named->Key();
        } else {
            Bad(number, "unknown key " + Quoted(rest));
        }
    } else if (command == "type") {
        if (rest.empty()) bad_line("type needs some text");
        for (char c : rest)
            if (!IsPrintable(c)) bad_line("type takes printable characters only");
        // Kept as one line, delivered a character at a time, so that the script's memory
        // stays in proportion to its text.
        line = {ScriptLine::Kind::Type, number, rest};
    } else if (command == "click") {
        const std::vector<std::string> args = Words(rest);
        line.kind = ScriptLine::Kind::Click;
        // The count is tested first, so that no missing word is indexed. With two words, buttons
        // keeps its default of 1.
        if (args.size() < 2 || args.size() > 3 || !ParseInt(args[0], line.x) || !ParseInt(args[1], line.y) ||
            (args.size() == 3 && !ParseInt(args[2], line.buttons)))
            bad_line("click takes X Y [BUTTONS]");
        if (line.x < 0 || line.x > 639 || line.y < 0 || line.y > 479) bad_line("click outside the page");
        if (line.buttons < 0 || line.buttons > 7) bad_line("buttons must be 0 to 7");
    } else if (command == "wait") {
        double seconds = 0;
        std::istringstream number_text{std::string(rest)};
        // The number must end the text: "1.5 " with a trailing blank is refused, since reading
        // stops short of the end. The negated comparison would refuse a NaN too.
        if (!(number_text >> seconds) || !number_text.eof() || !(seconds >= 0) || seconds > kMaxWaitSeconds)
            bad_line("wait takes a number of seconds");
        line.kind = ScriptLine::Kind::Wait;
        line.wait_us = std::llround(seconds * 1'000'000.0);
        // The sum cannot overflow before the check below: one wait adds at most 10^12 microseconds
        // to a total of at most 10^15.
        total_wait_us += line.wait_us;
        if (total_wait_us > kMaxScriptWaitSeconds * 1'000'000)
            Bad(number, "the waits add up to more than " + std::to_string(kMaxScriptWaitSeconds) + " seconds");
    } else if (command == "quickpick") {
        const std::vector<std::string> args = Words(rest);
        line.kind = ScriptLine::Kind::QuickPick;
        // Without a word the count stays 0, which stands for the default, so a written 0 is
        // refused.
        if (args.size() > 1 || (args.size() == 1 && (!ParseInt(args[0], line.count) || line.count < 1 || line.count > kMaxPicks)))
            bad_line("quickpick takes a count of 1 to " + std::to_string(kMaxPicks));
    } else if (command == "autoplay") {
        const std::vector<std::string> args = Words(rest);
        line.kind = ScriptLine::Kind::AutoPlay;
        int win = 0;
        // Either GAMES alone or all three words. A win of 0 means no stop, so a written one starts
        // at 1.
        if ((args.size() != 1 && args.size() != 3) || !ParseInt(args[0], line.count) || line.count < 1 ||
            line.count > kMaxAutoPlayGames || (args.size() == 3 && (args[1] != "stop-at-win" || !ParseInt(args[2], win) || win < 1)))
            bad_line("autoplay takes GAMES (1 to " + std::to_string(kMaxAutoPlayGames) + ") [stop-at-win CREDITS]");
        line.stop_at_win = win;
    } else if (command == "screenshot" || command == "state") {
        if (rest.empty()) Bad(number, std::string(command) + " needs a file name");
        // Departure: a NUL byte would cut the name short, and the file would be written
        // under a name the script does not give.
        if (rest.find('\0') != std::string_view::npos) bad_line("a file name holds no NUL byte");
        line = {command == "state" ? ScriptLine::Kind::State : ScriptLine::Kind::Screenshot, number, rest};
    } else {
        Bad(number, "unknown command " + Quoted(command));
    }
    return line;
}

// Calls `take(body, number)` for each action line of `text`: its text past the leading
// blanks, without its line end; blank lines and comments are skipped.
template <typename Take>
void ForEachActionLine(std::string_view text, Take take) {
    int number = 1;
    // The number advances for skipped lines too, so messages match the file: in "# a", "key b" the
    // key line is number 2.
    for (std::size_t start = 0; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        // Without a final line feed this passes the end of the text, which ends the loop.
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string_view::npos || raw[first] == '#') continue;
        take(raw.substr(first), number);
    }
}

}  // namespace

ScriptLine Script::operator[](std::size_t i) const {
    const Where& where = lines_[i];
    const ScriptLine::Kind kind = KindOf(i);
    // The low 29 bits hold the length and the top 3 the kind, which leaves room for eight kinds,
    // all in use.
    const std::string_view body =
        std::string_view(text_).substr(where.begin, where.size_kind & ((1u << kKindShift) - 1));
    const int number = static_cast<int>(where.line_number);
    // A type line may be megabytes long and is read once per character: it is not checked again.
    if (kind == ScriptLine::Kind::Type) return {kind, number, body.substr(body.find(' ') + 1)};
    // A fresh total cannot trip the limit on the sum, as one wait is far below it.
    int64_t unused_total = 0;
    return ParseLine(body, number, unused_total);
}

Script ParseScript(std::string text) {
    // The limit also keeps each offset within 32 bits and each length within its 29 bits.
    if (text.size() > kMaxScriptBytes)
        throw ScriptError("script is longer than " + std::to_string(kMaxScriptBytes) + " bytes");
    Script script;
    script.text_ = std::move(text);
    // Viewed only after the move, because the offsets below are measured from the script's own
    // text.
    const std::string_view all = script.text_;
    // Counted first, so that the table takes no more room than its lines.
    std::size_t count = 0;
    ForEachActionLine(all, [&](std::string_view, int) { ++count; });
    script.lines_.reserve(count);
    int64_t total_wait_us = 0;
    ForEachActionLine(all, [&](std::string_view body, int number) {
        const ScriptLine line = ParseLine(body, number, total_wait_us);
        // Offsets rather than pointers, so they hold when the Script is moved. A 7-byte "type ab"
        // is stored as 7 | 1 << 29.
        script.lines_.push_back({static_cast<uint32_t>(body.data() - all.data()),
                                 static_cast<uint32_t>(body.size()) |
                                     static_cast<uint32_t>(line.kind) << Script::kKindShift,
                                 static_cast<uint32_t>(number)});
    });
    return script;
}

Script LoadScript(const std::filesystem::path& file) {
    std::string text;
    // An empty result means the file was read; otherwise it is the message to throw.
    if (const std::string why = ReadWholeFile(file, kMaxScriptBytes, "script", text); !why.empty())
        throw ScriptError(why);
    return ParseScript(std::move(text));
}

}  // namespace keno
