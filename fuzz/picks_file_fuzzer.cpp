// The saved picks file as LoadPicks reads it, on any bytes: it loads at most ten non-zero
// picks or reports a platform error, and what it loaded survives a save and a reload.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_platform.h"
#include "state/game_state.h"
#include "state/picks_file.h"

namespace {

using keno::game;

struct Loaded {
    int pick_count;
    std::array<int16_t, keno::kMaxPicks> picks;
    bool operator==(const Loaded&) const = default;
};

Loaded Current() { return {game.pick_count, game.picks.items}; }

void CheckShape(const Loaded& loaded) {
    if (loaded.pick_count < 0 || loaded.pick_count > keno::kMaxPicks)
        keno::fuzz::Broken("pick_count " + std::to_string(loaded.pick_count));
    for (int i = 0; i < keno::kMaxPicks; ++i) {
        const bool counted = i < loaded.pick_count;
        if ((loaded.picks[i] != 0) != counted)
            keno::fuzz::Broken("entry " + std::to_string(i + 1) + " is " + std::to_string(loaded.picks[i]) +
                               " with pick_count " + std::to_string(loaded.pick_count));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    keno::test::WriteFile(keno::fuzz::WorkDirectory() / keno::kPicksFile,
                          std::string(reinterpret_cast<const char*>(data), size));
    static keno::fuzz::Run run;
    game = keno::GameState{};
    try {
        keno::LoadPicks();
    } catch (const keno::PlatformError&) {
        // Reported to the player as a fatal error; the report drops the open file.
        run.session.platform.files.Abandon();
        CheckShape(Current());
        return 0;
    }
    const Loaded first = Current();
    CheckShape(first);
    keno::SavePicks();
    game = keno::GameState{};
    keno::LoadPicks();
    if (!(Current() == first)) keno::fuzz::Broken("the picks changed through a save and a reload");
    return 0;
}
