#include "session/session_facts.h"

#include "board/painting.h"
#include "session/game_result.h"
#include "session/waiting_for.h"
#include "state/game_state.h"

namespace keno {
namespace {

bool IsPicking(WaitKind kind) { return kind == WaitKind::Picking || kind == WaitKind::NumberEntry; }

}  // namespace

void SessionFacts::Emit(int64_t t_us, Fact fact) {
    const TimedFact timed{t_us, std::move(fact)};
    for (FactListener* listener : listeners_) listener->OnFact(timed);
}

// Picking starts from no picks, and its last pick (the tenth ends it by itself) is seen at the
// first wait after it, the main menu's.
WaitKind SessionFacts::AtWait(int64_t t_us, const Page& page, bool fresh) {
    WaitBegan waiting = WaitingFor(page);
    const WaitKind kind = waiting.kind;
    if (!fresh && last_wait_ == kind) return kind;
    if (IsPicking(kind) && !picking_) {
        picking_ = true;
        picks_told_ = 0;
    }
    if (picking_) {
        for (int i = picks_told_ + 1; i <= game.pick_count; ++i) Emit(t_us, PickMade{game.picks[i], i});
        picks_told_ = game.pick_count;
        picking_ = IsPicking(kind);
    }
    if (last_wait_ == WaitKind::BetMenu && kind != WaitKind::BetMenu) Emit(t_us, BetChosen{game.bet});
    last_wait_ = kind;
    credits_at_wait_ = game.credits;
    Emit(t_us, std::move(waiting));
    return kind;
}

// A game's first tone after the main menu is the first with the bar cleared (the main menu's
// other tones sound before it clears it, or with it standing). The reveal sets slot_index to
// each slot in turn before the pause that shows its number; outside it slot_index stands at
// the 20 that clearing the board leaves.
void SessionFacts::AtTone(int64_t t_us, const Page& page) {
    if (!in_game_ && last_wait_ == WaitKind::MainMenu && !BarShows(page, &MenuBox::main)) {
        in_game_ = true;
        slot_told_ = game.slot_index;
        Emit(t_us, GameStarted{games_ + 1, CurrentPicks(), game.bet, credits_at_wait_});
    }
    if (!in_game_ || game.slot_index == slot_told_ || game.slot_index < 1 || game.slot_index > kDrawCount) return;
    slot_told_ = game.slot_index;
    Emit(t_us, NumberDrawn{slot_told_, game.draws[slot_told_], game.cell_color == kHit});
}

void SessionFacts::AtRoundEnded(int64_t t_us) {
    in_game_ = false;
    last_result_ = ResultOfGame(++games_);
    Emit(t_us, GameEnded{*last_result_});
}

}  // namespace keno
