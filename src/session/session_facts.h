#pragma once
// Works the session's facts out, in one place, at the calls the core makes of its backend: at
// each input wait what the game waits for, the picks made and the bet chosen since the last
// one; at each tone the draw's start and each number as it shows; at the end of each game its
// result. It reads the game's state and the page, and changes neither.
#include <cstdint>
#include <optional>
#include <vector>

#include "session/facts.h"

namespace keno {

class Page;

class SessionFacts {
public:
    void Listen(FactListener& listener) { listeners_.push_back(&listener); }
    // Tells every listener.
    void Emit(int64_t t_us, Fact fact);

    // The game waits for input at `t_us`. `fresh`: a key or a button reached the game since
    // the last wait, so that this one is a wait of its own and not the same one polled again.
    // Returns what the game waits for.  Reads: pick_count, picks, bet, credits, vga_ok.
    WaitKind AtWait(int64_t t_us, const Page& page, bool fresh);
    // A tone starts at `t_us`.  Reads: slot_index, draws, cell_color, pick_count, picks, bet.
    void AtTone(int64_t t_us, const Page& page);
    // A game is over and paid out.  Reads: what ResultOfGame reads.
    void AtRoundEnded(int64_t t_us);

    // What the game waited for last, none before its first wait.
    std::optional<WaitKind> LastWait() const { return last_wait_; }
    // The games ended so far, and the last one's result.
    int Games() const { return games_; }
    const std::optional<GameResult>& LastResult() const { return last_result_; }
    // A game is being drawn or counted up (from its first tone to its end).
    bool InGame() const { return in_game_; }

private:
    std::vector<FactListener*> listeners_;
    std::optional<WaitKind> last_wait_;
    int32_t credits_at_wait_ = 0;  // the credits at the last wait: a game's credits before its bet
    bool picking_ = false;         // the waits since the last one outside picking were picking's
    int picks_told_ = 0;           // of this picking's picks
    bool in_game_ = false;
    int slot_told_ = 0;            // slot_index when the last number (or the game's start) was told
    int games_ = 0;
    std::optional<GameResult> last_result_;
};

}  // namespace keno
