#pragma once
// The input script of a headless run: one line per action.
//   key K          one key press: a printable character or a key name (Enter, Esc, F1, Up, ...)
//   type TEXT      each character of TEXT as its own key press
//   click X Y [B]  the pointer at page pixel (X, Y) with buttons B (default 1) held for
//                  exactly one status call of the driver
//   wait S         S seconds pass before the next line
//   screenshot F   write the page to F as an indexed PNG when the line is reached
//   state F        write the state to F as JSON when the line is reached
// Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace keno {

struct ScriptLine {
    enum class Kind { Key, Click, Wait, Screenshot, State };
    Kind kind{};
    int line_number = 0;
    std::string text{};  // the line as written (for the trace), or the file name
    std::string key{};   // what ReadKey returns for a key
    int x = 0, y = 0, buttons = 1;
    int64_t wait_us = 0;

    bool IsInput() const { return kind == Kind::Key || kind == Kind::Click; }
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ScriptError naming the line for anything it does not know.
std::vector<ScriptLine> ParseScript(const std::string& text);
std::vector<ScriptLine> LoadScript(const std::filesystem::path& file);

// Seconds with up to two decimals, as "43200" or "12.5", in hundredths; false if malformed.
bool ParseHundredths(const std::string& text, int64_t& hundredths);

}  // namespace keno
