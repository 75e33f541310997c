// A whole headless run of the game from any script: it ends by the player's quit or the end
// of the script, never by a fatal error unless the saved picks lie off the board. The script is
// cut after kMaxInputs inputs (each character of a type line is one) so that every run is
// short, and its screenshot and state lines are dropped: the target writes no files of the
// script's choosing. Every fill of the run is checked against the reference fill.
// Input: the script, then (taken from the end) one byte of options and three of the clock.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "facts/game_facts.h"
#include "fuzz_platform.h"
#include "game/run.h"
#include "platform/headless/script.h"
#include "reference/fill_checks.h"

namespace {

// Enough for the welcome, a bet and a picking of ten numbers by keyboard, or some games;
// each game is a few milliseconds of fills under the sanitizers.
constexpr std::size_t kMaxInputs = 24;

// Saved picks files to start from; the last holds numbers off the board.
constexpr std::array<const char*, 8> kPicksFiles = {
    nullptr,
    "0\r\n",
    "5\r\n17\r\n80\r\n0\r\n",
    "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n",
    "42\r\n",
    "80\r\n79\r\n1\r\n2\r\n40\r\n41\r\n0\r\n",
    "7\r\n7\r\n7\r\n0\r\n",
    "81\r\n-3\r\n0\r\n",
};
constexpr std::size_t kOffBoardPicks = kPicksFiles.size() - 1;

// Options byte: bits 0-2 the mouse, bits 3-4 both set for no VGA, bits 5-7 the picks file.
keno::MouseSetup Mouse(uint8_t options) {
    switch (options & 7) {
    case 1: return {false, false, 0};
    case 2: return {true, false, 0};
    case 3: return {true, true, 1};
    case 4: return {true, true, 3};
    default: return {true, true, 2};
    }
}

// The script cut to what one run may take, as a script again: each character of a type line
// counts as an input of its own, as it is delivered.
std::string Bounded(const keno::Script& lines) {
    using Kind = keno::ScriptLine::Kind;
    std::string kept;
    std::size_t inputs = 0;
    for (const keno::ScriptLine& line : lines) {
        if (line.kind == Kind::Screenshot || line.kind == Kind::State) continue;
        if (inputs == kMaxInputs && line.IsInput()) break;
        if (line.kind == Kind::Type) {
            const std::string_view typed = line.text.substr(0, kMaxInputs - inputs);
            kept += "type " + std::string(typed) + "\n";
            inputs += typed.size();
        } else {
            kept += std::string(line.text) + "\n";
            inputs += line.IsInput() ? 1 : 0;
        }
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const uint8_t options = provider.ConsumeIntegral<uint8_t>();
    const int64_t clock = provider.ConsumeIntegralInRange<int64_t>(0, 8'639'999);
    keno::Script script;
    try {
        script = keno::ParseScript(Bounded(keno::ParseScript(provider.ConsumeRemainingBytesAsString())));
    } catch (const keno::ScriptError&) {
        return 0;
    }

    const std::size_t picks = options >> 5;
    const std::filesystem::path picks_file = keno::fuzz::WorkDirectory() / keno::kPicksFile;
    std::filesystem::remove(picks_file);
    if (kPicksFiles[picks]) keno::test::WriteFile(picks_file, kPicksFiles[picks]);

    keno::test::FillCheck fills;
    keno::PlatformSetup setup;
    setup.mouse = Mouse(options);
    setup.vga = (options & 0x18) != 0x18;
    setup.paint_watch = &fills;
    keno::fuzz::Run run(std::move(script), setup, clock);
    const keno::RunOutcome outcome = keno::RunGameToEnd();
    if (fills.differing != 0) keno::fuzz::Broken("a fill differs from the reference: " + fills.first_difference);
    if (outcome.ended == keno::RunEnd::Error && picks != kOffBoardPicks)
        keno::fuzz::Broken("the run ended in a fatal error: " + outcome.error);
    return 0;
}
