/*
 * Puts the session's facts into spoken lines and hands each to the callback given at construction.
 * Drawn numbers are held back in a buffer; a fact of another type first flushes it, so the draws
 * are told before what follows them, and is then worded by the helper functions. Nothing here runs
 * on a timer: a waiting group goes out only with a later fact or a direct call of Flush. Hits and
 * the last win are remembered for later sentences, so facts must arrive in the order they
 * happened.
 */
#include "session/narrator.h"

#include "board/menu_bar.h"
#include "facts/game_facts.h"
#include "text/prose.h"

namespace keno {
namespace {

std::string Credits(int32_t n) { return Counted(n, "credit"); }

// The main menu's boxes by their labels, each with its key, as the menu bar's table has them.
std::string MainMenuChoices() {
    std::vector<std::string> choices;
    for (const MenuBox& box : kMenuBar) {
        // Works on a copy, cutting the blanks at both ends: "  Bet " first loses its two leading
        // blanks, then all after index 2, leaving "Bet". A label of blanks alone becomes empty.
        std::string label(box.main.label);
        label.erase(0, label.find_first_not_of(' '));
        label.erase(label.find_last_not_of(' ') + 1);
        choices.push_back(label + " (" + box.main.key + ")");
    }
    return "Main menu: " + Listed(choices) + ". Erase starts the picking.";
}

// An empty result means there is nothing to announce, and Wait then stays silent. The limits come
// from the game's constants, so the words follow a change of them.
std::string WaitWords(const WaitBegan& wait) {
    switch (wait.kind) {
    case WaitKind::Welcome: return "Keno. Tap or press a key to start.";
    case WaitKind::BetMenu:
        return "Choose your bet: 1 to " + std::to_string(kMaxBet) + " credits a game, by its box or its number key; Quit (Q).";
    case WaitKind::MainMenu: return MainMenuChoices();
    case WaitKind::Picking:
        return "Pick 1 to " + std::to_string(kMaxPicks) +
               " numbers: tap or click each, then END; the tenth ends the picking by itself. Or press a key to type them.";
    case WaitKind::NumberEntry:
        return "Type a number from 1 to " + std::to_string(kBoardNumbers) +
               " and press Enter; Enter on no number ends the picking.";
    case WaitKind::Report:
        return "The game stopped on an error: " + wait.message +
               ". Press a key to end. If it happens again at the start, choose Forget the saved picks.";
    case WaitKind::NoDisplay: return "Keno needs a VGA display to play. Press a key to end.";
    case WaitKind::Other: return "";
    }
    return "";
}

std::string Picks(const std::vector<int>& picks) {
    return picks.empty() ? "no picks" : "picked " + NumberList(picks);
}

// `last_win` matters only for a stop on a win, as the fact does not carry the win's size. A stop
// by the player and one for leaving the menu are worded alike.
std::string AutoPlayEndWords(const AutoPlayEnded& end, int32_t last_win) {
    const std::string games = Counted(end.played, "game");
    switch (end.reason) {
    case AutoPlayStop::Done: return "Auto-play done: " + games + ".";
    case AutoPlayStop::Credits: return "Auto-play stopped after " + games + ": the credits are below the bet.";
    case AutoPlayStop::Win: return "Auto-play stopped after " + games + ": a win of " + Credits(last_win) + ".";
    case AutoPlayStop::Player:
    case AutoPlayStop::Left: return "Auto-play stopped after " + games + ".";
    }
    return "";
}

std::string RequestWords(Request request) {
    return request == Request::QuickPick ? "Quick pick" : "Auto-play";
}

}  // namespace

// Only adds an "s", so `one` must be a noun with a regular plural.
std::string Counted(int64_t n, const std::string& one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

std::string NumberList(const std::vector<int>& numbers) {
    if (numbers.empty()) return "none";
    std::vector<std::string> items;
    for (const int n : numbers) items.push_back(std::to_string(n));
    return Listed(items);
}

// Does nothing on an empty buffer, so OnFact can call it before every fact that is not a draw.
void Narrator::Flush() {
    if (drawn_.empty()) return;
    std::vector<std::string> items;
    for (const NumberDrawn& n : drawn_) items.push_back(std::to_string(n.number) + (n.hit ? " hit" : " miss"));
    // The items are copies, so the buffer can be emptied before the line is said; a callback that
    // flushes again then finds nothing to repeat.
    drawn_.clear();
    std::string line = "Drawn: ";
    for (std::size_t i = 0; i < items.size(); ++i) line += (i == 0 ? "" : ", ") + items[i];
    Said(line + ".");
}

// A quick pick's own waits (the picking it types) are not told: its picks are.
void Narrator::Wait(const WaitBegan& wait) {
    if (quick_picking_) {
        // Returning before `last_told_` is set keeps the main menu as the last wait told, so its
        // choices are not read again when the quick pick comes back to it.
        if (wait.kind == WaitKind::Picking || wait.kind == WaitKind::NumberEntry) return;
        quick_picking_ = false;
    }
    if (last_told_ == wait.kind) return;
    // Set even for a wait without words: after an unknown page, the same menu is announced anew.
    last_told_ = wait.kind;
    if (const std::string words = WaitWords(wait); !words.empty()) Said(words);
}

void Narrator::OnFact(const TimedFact& timed) {
    if (const auto* drawn = std::get_if<NumberDrawn>(&timed.fact)) {
        // The span is measured from the group's first number, not from the previous one. With
        // draws 400 ms apart, those at 0, 400 and 800 ms go together, and the one at 1200 ms
        // flushes them and opens the next group.
        if (!drawn_.empty() && timed.t_us - group_start_us_ >= kDrawnGroupMicros) Flush();
        if (drawn_.empty()) group_start_us_ = timed.t_us;
        drawn_.push_back(*drawn);
        // Kept apart from the buffer, which may be flushed several times in a game, while the
        // closing line needs all its hits.
        if (drawn->hit) hits_.push_back(drawn->number);
        return;
    }
    Flush();
    // A fact with no branch here, StatisticsAsked, says nothing, though it has already flushed the
    // draws.
    std::visit(
        [&](const auto& fact) {
            using T = std::decay_t<decltype(fact)>;
            if constexpr (std::is_same_v<T, WaitBegan>) {
                Wait(fact);
            } else if constexpr (std::is_same_v<T, PickMade>) {
                Said(std::to_string(fact.number) + ", " + std::to_string(fact.count) + " of " + std::to_string(kMaxPicks));
            } else if constexpr (std::is_same_v<T, BetChosen>) {
                Said("Bet " + Credits(fact.bet) + ".");
            } else if constexpr (std::is_same_v<T, GameStarted>) {
                hits_.clear();
                Said("Game " + std::to_string(fact.number) + ": " + Picks(fact.picks) + ", bet " + Credits(fact.bet) +
                     ", credits " + std::to_string(fact.credits) + ".");
            } else if constexpr (std::is_same_v<T, GameEnded>) {
                const GameResult& r = fact.result;
                // Remembered for the end of auto-play, whose fact comes after this one.
                last_win_ = r.win;
                // The hits are those gathered from the drawn numbers, in drawing order, for
                // example "Game 3 over: 2 hits, 5 and 17. Won 4 credits. Credits 104."
                Said("Game " + std::to_string(r.number) + " over: " +
                     (hits_.empty() ? "no hits" : Counted(static_cast<int>(hits_.size()), "hit") + ", " + NumberList(hits_)) + ". " +
                     (r.win == 0 ? "No win" : "Won " + Credits(r.win)) + ". Credits " + std::to_string(r.credits_after) +
                     ".");
            } else if constexpr (std::is_same_v<T, QuickPickBegan>) {
                quick_picking_ = true;
                Said("Quick pick: " + Counted(static_cast<int>(fact.numbers.size()), "number") + ".");
            } else if constexpr (std::is_same_v<T, AutoPlayBegan>) {
                Said("Auto-play: " + Counted(fact.games, "game") +
                     (fact.stop_at_win ? ", stopping at a win of " + Credits(*fact.stop_at_win) + " or more" : "") + ".");
            } else if constexpr (std::is_same_v<T, AutoPlayGame>) {
                Said("Auto-play: game " + std::to_string(fact.game) + " of " + std::to_string(fact.games) + ".");
            } else if constexpr (std::is_same_v<T, AutoPlayEnded>) {
                Said(AutoPlayEndWords(fact, last_win_));
            } else if constexpr (std::is_same_v<T, Refused>) {
                Said(RequestWords(fact.request) + " works at the main menu only.");
            }
        },
        timed.fact);
}

}  // namespace keno
