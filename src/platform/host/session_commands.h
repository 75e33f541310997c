#pragma once
// What a front end asks of the session around the game: a quick pick, auto-play, or an end to
// auto-play. The session (src/session/) carries each out at the game's next input waits, by the
// game's own keys; a backend whose own input holds such requests (a headless script's lines)
// hands them on through this.
#include <cstdint>
#include <optional>
#include <string_view>

namespace keno {

// The games one auto-play may play, and the counts a front end offers.
inline constexpr int kMaxAutoPlayGames = 100;
inline constexpr int kAutoPlayChoices[] = {5, 10, 25, 100};

// The function keys the session takes from a device's input before the game sees it, so that
// a window needs nothing of its own for them. The game gives the function keys no meaning
// (a menu beeps at them, a press-a-key wait takes any key); F11 and F12 are the window's.
enum class SessionKeyAction { QuickPick, AutoPlay, Statistics };
struct SessionKey {
    std::string_view name;  // as the key table names it
    SessionKeyAction action;
    std::string_view help;  // for --help
};
inline constexpr int kKeyAutoPlayGames = 10;
inline constexpr SessionKey kSessionKeys[] = {
    {"F5", SessionKeyAction::QuickPick,
     "quick pick at the main menu: as many numbers as are picked now (ten when none are), at random"},
    {"F6", SessionKeyAction::AutoPlay,
     "auto-play 10 games at the main menu, with the picks and the bet as they are; any key or click stops it"},
    {"F7", SessionKeyAction::Statistics,
     "the session's statistics, for a front end that shows them (the window does not draw them yet: "
     "--stats FILE writes them)"},
};

class SessionCommands {
public:
    virtual ~SessionCommands() = default;
    // `count` different numbers (1 to 10) at random, entered as the game's picking from the
    // main menu; none: as many as are picked now, or ten when none are.
    virtual void QuickPick(std::optional<int> count) = 0;
    // `games` games (1 to kMaxAutoPlayGames) by the game's Start at the main menu, with the
    // picks and the bet as they are, stopping early when the credits fall below the bet or a
    // game wins `stop_at_win` or more.
    virtual void AutoPlay(int games, std::optional<int32_t> stop_at_win) = 0;
    // Ends auto-play after the game now playing, and drops a request not yet carried out.
    virtual void Stop() = 0;
};

}  // namespace keno
