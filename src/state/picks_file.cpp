#include "state/picks_file.h"

#include "facts/game_facts.h"
#include "state/game_state.h"
#include "platform/platform.h"

namespace keno {

// Zeros in the file are skipped and never use up one of the ten places.
void LoadPicks() {
    try {
        OpenInput(kPicksFile, 1);
    } catch (const PlatformError& e) {
        if (e.code() == ErrorCode::FileNotFound) return;
        throw;
    }
    int count = 0;
    while (!AtEnd(1) && count < kMaxPicks) {
        ++count;
        game.picks[count] = ReadInteger(1);
        if (game.picks[count] == 0) --count;
        game.pick_count = static_cast<int16_t>(count);
    }
    CloseFile(1);
}

// The entry just written decides: the first 0 is written, then the loop stops; ten picks
// are written without a 0.
void SavePicks() {
    OpenOutput(kPicksFile, 1);
    int i = 0;
    do {
        ++i;
        WriteInteger(1, game.picks[i]);
    } while (game.picks[i] != 0 && i < kMaxPicks);
    CloseFile(1);
}

}  // namespace keno
