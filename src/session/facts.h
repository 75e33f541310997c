#pragma once
// The session's facts: a stream of small typed events that says what the game waits for, what
// the player (or the session for the player) chose, and how each game went. They are derived
// in one place (SessionBackend) from the game's state and what the page shows; narration,
// statistics, quick pick and auto-play all read them, and nothing else works the game's rules
// out again.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "session/game_result.h"

namespace keno {

// What the game waits for at one of its input waits.
enum class WaitKind {
    Welcome,      // the first page: a key (or a click) to go on
    BetMenu,      // Bet 1 to Bet 4, or Quit
    MainMenu,     // Erase, Start, Bet, Sound, Slower, Faster, Quit
    Picking,      // a click on a number, END, or a key to type the numbers
    NumberEntry,  // the keyboard entry of picking: a number and Enter, or Enter alone to end
    Report,       // the fatal error report: a key to end
    NoDisplay,    // the message that the game needs VGA: a key to end
    Other,        // none of these (a page the session does not know)
};

// The kind's name in the facts' text form: "welcome", "bet-menu", "main-menu", ...
const char* WaitKindName(WaitKind kind);

struct WaitBegan {
    WaitKind kind{};
    // The report's message ("File not found in OpenInput"); empty for the other waits.
    std::string message{};
};
struct PickMade {
    int number = 0;
    int count = 0;  // the picks so far, this one included
};
struct BetChosen {
    int bet = 0;
};
// The draw began: what the game is played with. `credits` is before the bet is charged.
struct GameStarted {
    int number = 0;  // in the session, from 1
    std::vector<int> picks;
    int bet = 0;
    int32_t credits = 0;
};
// One number of the draw as it shows on the board, in drawing order.
struct NumberDrawn {
    int slot = 0;  // 1 to 20
    int number = 0;
    bool hit = false;
};
// The game is paid out and the main menu has the player again.
struct GameEnded {
    GameResult result;
};

// The session's own actions for the player.
struct QuickPickBegan {
    std::vector<int> numbers;  // in the order they are entered
};
struct AutoPlayBegan {
    int games = 0;
    std::optional<int32_t> stop_at_win;
};
// Auto-play typed the game's Start for game `game` of `games`.
struct AutoPlayGame {
    int game = 0, games = 0;
};
enum class AutoPlayStop {
    Done,     // all its games are played
    Credits,  // the credits fell below the bet
    Win,      // a game won at least the chosen size
    Player,   // a key, click or tap of the player, or Stop()
    Left,     // the game waits for something else than the main menu
};
const char* AutoPlayStopName(AutoPlayStop reason);
struct AutoPlayEnded {
    int played = 0;  // its games that were started
    AutoPlayStop reason{};
};
// A request that the session cannot carry out where the game is: quick pick and auto-play
// are for the main menu only.
enum class Request { QuickPick, AutoPlay };
const char* RequestName(Request request);
struct Refused {
    Request request{};
    WaitKind kind{};  // where the game was
};
// The player asked for the statistics (F7 in the window): for the front end that shows them.
struct StatisticsAsked {};

using Fact = std::variant<WaitBegan, PickMade, BetChosen, GameStarted, NumberDrawn, GameEnded, QuickPickBegan,
                          AutoPlayBegan, AutoPlayGame, AutoPlayEnded, Refused, StatisticsAsked>;

// A fact and when it happened, on the backend's clock (microseconds since the run started;
// the virtual clock of a headless run).
struct TimedFact {
    int64_t t_us = 0;
    Fact fact;
};

// Hears every fact as it happens. Listeners only read: they never act on the game.
class FactListener {
public:
    virtual ~FactListener() = default;
    virtual void OnFact(const TimedFact& fact) = 0;
};

}  // namespace keno
