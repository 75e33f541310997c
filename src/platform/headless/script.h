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
//   quickpick [N]  the session picks N (1 to 10; default: as many as are picked now, or ten)
//                  numbers at random, typed as the game's own picking from the main menu
//   autoplay N [stop-at-win W]
//                  the session plays N games (1 to 100) by the game's own Start, stopping
//                  early when the credits fall below the bet or a game wins W or more
// Blank lines and lines starting with '#' are skipped. A quickpick or autoplay line takes the
// wait it is reached at, as an input line does, and the session types its keys from there on;
// the lines after an autoplay line are reached once it is over.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

#include "platform/host/escaped.h"

namespace keno {

// Departure: the waits of a script add up to at most this many seconds (about 31 years),
// so that virtual time can never overflow; a script past it is refused, naming the line.
inline constexpr int64_t kMaxWaitSeconds = 1'000'000;
inline constexpr int64_t kMaxScriptWaitSeconds = 1'000'000'000;

// One action line, as the backend reads it. Its text views the Script it came from.
struct ScriptLine {
    enum class Kind { Key, Type, Click, Wait, Screenshot, State, QuickPick, AutoPlay };
    Kind kind{};
    int line_number = 0;
    // The line as written (for the trace), the characters of a type line, or the file name.
    std::string_view text{};
    std::string key{};   // what ReadKey returns for a key
    int x = 0, y = 0, buttons = 1;
    int64_t wait_us = 0;
    int count = 0;            // a quickpick's numbers (0: the default) or an autoplay's games
    int32_t stop_at_win = 0;  // an autoplay's stop-at-win (0: none)

    // The lines that take one of the game's input waits.
    bool IsInput() const {
        return kind == Kind::Key || kind == Kind::Type || kind == Kind::Click || IsSessionRequest();
    }
    // The lines that ask the session around the game for something instead of giving the game input.
    bool IsSessionRequest() const { return kind == Kind::QuickPick || kind == Kind::AutoPlay; }
};

class ScriptError : public RefusedInput {
public:
    using RefusedInput::RefusedInput;
};

// Departure: a script is at most kMaxScriptBytes long, so that one without end (/dev/zero,
// an endless pipe) is refused instead of filling the memory.
inline constexpr std::size_t kMaxScriptBytes = 64 << 20;

// A checked script: its text as read, and where each action line lies in it (12 bytes a
// line), so that its memory stays within a small multiple of its size (about 3 times for a
// script of one-key lines). A line is decoded again when the backend reaches it.
class Script {
public:
    Script() = default;
    std::size_t size() const { return lines_.size(); }
    // The line's views are valid while the Script lives and is not moved.
    ScriptLine operator[](std::size_t i) const;
    // The kind of line i, without decoding it.
    ScriptLine::Kind KindOf(std::size_t i) const {
        return static_cast<ScriptLine::Kind>(lines_[i].size_kind >> kKindShift);
    }

    class Iterator {
    public:
        Iterator(const Script& script, std::size_t i) : script_(&script), i_(i) {}
        ScriptLine operator*() const { return (*script_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const Script* script_;
        std::size_t i_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    friend Script ParseScript(std::string text);
    struct Where {
        uint32_t begin;        // of the line's text, past its leading blanks
        uint32_t size_kind;    // its length, and its kind in the top bits
        uint32_t line_number;
    };
    static constexpr int kKindShift = 29;
    std::string text_;
    std::vector<Where> lines_;
};

// Throws ScriptError naming the line for anything it does not know; the line's text is
// quoted escaped and cut short.
Script ParseScript(std::string text);

// Throws ScriptError "cannot read script FILE" unless FILE reads whole (a directory does not),
// or when it is longer than kMaxScriptBytes.
Script LoadScript(const std::filesystem::path& file);

// How one character of a type line is traced: as the key line of that character.
inline std::string TypedKeyLine(char c) { return std::string("key ") + c; }

}  // namespace keno
