#pragma once
// The input script of a headless run: one line per action.
//   key K          one key press: a printable character or a key name (Enter, Esc, F1, Up, ...)
//   type TEXT      each character of TEXT as its own key press (kept as one line)
//   click X Y [B]  the pointer at page pixel (X, Y) with buttons B (default 1) held for
//                  exactly one status call of the driver
//   wait S         S seconds pass before the next line (all waits together at most
//                  kMaxScriptWaitSeconds)
//   screenshot F   write the page to F as an indexed PNG when the line is reached
//   state F        write the state to F as JSON when the line is reached
// Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/escaped.h"

namespace keno {

// Departure: the waits of a script add up to at most this many seconds (about 31 years),
// so that virtual time can never overflow; a script past it is refused, naming the line.
inline constexpr int64_t kMaxWaitSeconds = 1'000'000;
inline constexpr int64_t kMaxScriptWaitSeconds = 1'000'000'000;

struct ScriptLine {
    enum class Kind { Key, Type, Click, Wait, Screenshot, State };
    Kind kind{};
    int line_number = 0;
    // The line as written (for the trace), the characters of a type line, or the file name.
    std::string text{};
    std::string key{};   // what ReadKey returns for a key
    int x = 0, y = 0, buttons = 1;
    int64_t wait_us = 0;

    bool IsInput() const { return kind == Kind::Key || kind == Kind::Type || kind == Kind::Click; }
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ScriptError naming the line for anything it does not know; the line's text is
// quoted escaped and cut short.
std::vector<ScriptLine> ParseScript(const std::string& text);
// Departure: a script is at most kMaxScriptBytes long, so that one without end (/dev/zero,
// an endless pipe) is refused instead of filling the memory.
inline constexpr std::size_t kMaxScriptBytes = 64 << 20;

// Throws ScriptError "cannot read script FILE" unless FILE reads whole (a directory does not),
// or when it is longer than kMaxScriptBytes.
std::vector<ScriptLine> LoadScript(const std::filesystem::path& file);

// How one character of a type line is traced: as the key line of that character.
inline std::string TypedKeyLine(char c) { return std::string("key ") + c; }

}  // namespace keno
