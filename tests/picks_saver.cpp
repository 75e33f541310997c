// Saves picks in the directory it is given, over and over, through the game's own SavePicks
// on a headless platform, alternating two sets; writes one byte to standard output after
// its first save. The kill test kills it at random moments. Exits 1 when a save fails.
#include <unistd.h>

#include <cstdio>

#include "platform/headless/headless_backend.h"
#include "platform/platform_run.h"
#include "state/game_state.h"
#include "state/picks_file.h"

namespace {

// The two sets of picks saved in turn; the kill test expects the file to hold one of them.
constexpr int16_t kSets[2][10] = {{5, 17, 80}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picks_saver DIRECTORY\n");
        return 2;
    }
    keno::PlatformSetup setup;
    setup.directory = argv[1];
    keno::PlatformRun<keno::HeadlessBackend> session(setup, keno::ParseScript(""), 0, std::nullopt, nullptr);
    for (long round = 0;; ++round) {
        for (int i = 0; i < 10; ++i) keno::game.picks[i + 1] = kSets[round % 2][i];
        try {
            keno::SavePicks();
        } catch (const keno::PlatformError& e) {
            std::fprintf(stderr, "save %ld failed: %s in %s\n", round, e.what(), e.where().c_str());
            return 1;
        }
        if (round == 0 && write(1, "s", 1) != 1) return 1;
    }
}
