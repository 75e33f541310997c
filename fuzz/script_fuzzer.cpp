// The headless script parser on any bytes: it refuses a script with a message naming a line,
// or returns lines that keep the promises the backend relies on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_platform.h"
#include "facts/game_facts.h"
#include "platform/headless/script.h"
#include "platform/host/session_commands.h"

namespace {

// The message is put together only on failure, so the many checks that pass cost no string
// building.
void Check(bool ok, const keno::ScriptLine& line, const char* what) {
    if (!ok) keno::fuzz::Broken("script line " + std::to_string(line.line_number) + ": " + what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Built from pointer and length, so zero bytes inside the input reach the parser instead of
    // ending the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    keno::Script lines;
    try {
        lines = keno::ParseScript(text);
    } catch (const keno::ScriptError& e) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (std::string(e.what()).rfind("script line ", 0) != 0) keno::fuzz::Broken("unnamed refusal: " + std::string(e.what()));
        return 0;
    }
    // Starting at 0 lets the first line have any number from 1 up. Equal neighbours pass, so 3, 3,
    // 5 is in order but 3, 2 is not.
    int previous = 0;
    for (const keno::ScriptLine& line : lines) {
        Check(line.line_number >= previous && line.line_number >= 1, line, "line numbers out of order");
        previous = line.line_number;
        using Kind = keno::ScriptLine::Kind;
        switch (line.kind) {
        case Kind::Key:
            Check(!line.key.empty() && line.key.size() <= 2, line, "a key is one character or 0 and a scan code");
            // A single byte may have any value, while two bytes must be 0 and then the scan code,
            // as 0, 72 for the up arrow.
            Check(line.key.size() == 1 || line.key[0] == '\0', line, "a two-byte key starts with 0");
            break;
        case Kind::Type:
            Check(!line.text.empty(), line, "nothing to type");
            // Bytes from 0x80 up fail whether char is signed or not: 0xE9 is either -23, below
            // 0x20, or 233, above 0x7E.
            for (char c : line.text) Check(c >= 0x20 && c < 0x7F, line, "an unprintable character to type");
            break;
        case Kind::Click:
            // Coordinates count from 0, so 639, 479 is the last pixel accepted.
            Check(line.x >= 0 && line.x < 640 && line.y >= 0 && line.y < 480, line, "click off the page");
            Check(line.buttons >= 0 && line.buttons <= 7, line, "buttons out of range");
            break;
        case Kind::Wait: Check(line.wait_us >= 0, line, "negative wait"); break;
        // A count of 0 is valid here, whereas auto-play below needs at least one game.
        case Kind::QuickPick: Check(line.count >= 0 && line.count <= keno::kMaxPicks, line, "quick pick count out of range"); break;
        case Kind::AutoPlay:
            Check(line.count >= 1 && line.count <= keno::kMaxAutoPlayGames && line.stop_at_win >= 0, line,
                  "auto-play out of range");
            break;
        case Kind::Screenshot:
        case Kind::State: Check(!line.text.empty(), line, "no file name"); break;
        }
    }
    return 0;
}
