#include "platform/headless/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/day_clock.h"
#include "platform/keys.h"
#include "platform/number_text.h"
#include "platform/read_file.h"

namespace keno {
namespace {

[[noreturn]] void Bad(int line, const std::string& why) {
    throw ScriptError("script line " + std::to_string(line) + ": " + why);
}

bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool IsPrintable(char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F; }
bool IsPrintable(const std::string& s) { return s.size() == 1 && IsPrintable(s[0]); }

std::string Quoted(std::string_view text) { return "'" + Escaped(text) + "'"; }

ScriptLine Key(int number, const std::string& key, const std::string& text) {
    ScriptLine line{ScriptLine::Kind::Key, number, text};
    line.key = key;
    return line;
}

}  // namespace

std::vector<ScriptLine> ParseScript(const std::string& text) {
    std::vector<ScriptLine> lines;
    int64_t total_wait_us = 0;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        const std::string body = raw.substr(first);
        const std::size_t space = body.find(' ');
        const std::string command = body.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : body.substr(space + 1);

        if (command == "key") {
            if (IsPrintable(rest)) {
                lines.push_back(Key(number, rest, body));
            } else if (auto it = NamedKeys().find(rest); it != NamedKeys().end()) {
                lines.push_back(Key(number, it->second, body));
            } else {
                Bad(number, "unknown key " + Quoted(rest));
            }
        } else if (command == "type") {
            if (rest.empty()) Bad(number, "type needs some text");
            for (char c : rest)
                if (!IsPrintable(c)) Bad(number, "type takes printable characters only");
            // Kept as one line, delivered a character at a time, so that the script's memory
            // stays in proportion to its text.
            lines.push_back(ScriptLine{ScriptLine::Kind::Type, number, rest});
        } else if (command == "click") {
            std::istringstream words(rest);
            std::vector<std::string> args;
            for (std::string w; words >> w;) args.push_back(w);
            ScriptLine line{ScriptLine::Kind::Click, number, body};
            if (args.size() < 2 || args.size() > 3 || !ParseInt(args[0], line.x) || !ParseInt(args[1], line.y) ||
                (args.size() == 3 && !ParseInt(args[2], line.buttons)))
                Bad(number, "click takes X Y [BUTTONS]");
            if (line.x < 0 || line.x > 639 || line.y < 0 || line.y > 479) Bad(number, "click outside the page");
            if (line.buttons < 0 || line.buttons > 7) Bad(number, "buttons must be 0 to 7");
            lines.push_back(line);
        } else if (command == "wait") {
            double seconds = 0;
            std::istringstream number_text(rest);
            if (!(number_text >> seconds) || !number_text.eof() || !(seconds >= 0) || seconds > kMaxWaitSeconds)
                Bad(number, "wait takes a number of seconds");
            ScriptLine line{ScriptLine::Kind::Wait, number, body};
            line.wait_us = std::llround(seconds * 1'000'000.0);
            total_wait_us += line.wait_us;
            if (total_wait_us > kMaxScriptWaitSeconds * 1'000'000)
                Bad(number, "the waits add up to more than " + std::to_string(kMaxScriptWaitSeconds) + " seconds");
            lines.push_back(line);
        } else if (command == "screenshot" || command == "state") {
            if (rest.empty()) Bad(number, command + " needs a file name");
            ScriptLine line{command == "state" ? ScriptLine::Kind::State : ScriptLine::Kind::Screenshot, number,
                            rest};
            lines.push_back(line);
        } else {
            Bad(number, "unknown command " + Quoted(command));
        }
    }
    return lines;
}

std::vector<ScriptLine> LoadScript(const std::filesystem::path& file) {
    const std::string name = Escaped(file.string());
    std::string text;
    switch (ReadWholeFile(file, kMaxScriptBytes, text)) {
    case FileRead::Ok: break;
    case FileRead::Unreadable: throw ScriptError("cannot read script " + name);
    case FileRead::TooLong:
        throw ScriptError("script " + name + " is longer than " + std::to_string(kMaxScriptBytes) + " bytes");
    }
    return ParseScript(text);
}

}  // namespace keno
