#pragma once
// The session around the game, as a backend that wraps the device's: it attaches the device
// backend to itself, so that the device's input comes to it first, and forwards every call of
// the core. It works out the session's facts (SessionFacts) and carries out quick pick and
// auto-play by ordinary keys, one at each of the game's input waits, typed as a script types
// them. It stands below a recorder (core, recorder, session, device), so that a recording holds
// the keys it typed like any other input and replays without it.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/backend.h"
#include "platform/host/session_commands.h"
#include "session/auto_play.h"
#include "session/quick_pick.h"
#include "session/session_facts.h"

namespace keno {

struct SessionOptions {
    // The numbers of a quick pick of `count`: different, from 1 to 80.
    std::function<std::vector<int>(int count)> numbers = SystemRandomNumbers;
    // Told of each key the session types, as the script line that would type it ("key E").
    std::function<void(const std::string&)> on_input{};
};

class SessionBackend final : public Backend, private InputSink, public SessionCommands {
public:
    explicit SessionBackend(Backend& inner, SessionOptions options = {});

    void Listen(FactListener& listener) { facts_.Listen(listener); }
    const SessionFacts& Facts() const { return facts_; }
    // While auto-play plays: "Auto-play: game 3 of 10".
    std::optional<std::string> AutoPlayStatus() const;

    // Requests, carried out from the game's next input wait (quick pick and auto-play only at
    // the main menu; elsewhere they are refused).
    void QuickPick(std::optional<int> count) override;
    void AutoPlay(int games, std::optional<int32_t> stop_at_win) override;
    void Stop() override;

    void Attach(InputSink& input, const CoreView& core) override;
    int64_t NowMicros() override { return inner_.NowMicros(); }
    int64_t StartHundredths() override { return inner_.StartHundredths(); }
    int64_t ClockHundredths() override { return inner_.ClockHundredths(); }
    void WaitUntil(int64_t t_us) override { inner_.WaitUntil(t_us); }
    void WaitForInput() override;
    void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) override;
    void StartAlert(int64_t start_us) override { inner_.StartAlert(start_us); }
    int64_t AlertMicros() const override { return inner_.AlertMicros(); }
    void RoundEnded() override;

private:
    struct QuickPickRequest {
        std::optional<int> count;
    };
    struct AutoPlayRequest {
        int games;
        std::optional<int32_t> stop_at_win;
    };

    // The device's input. While the session types or auto-plays, the player's keys and
    // buttons are not the game's: a key or a button stops auto-play, and nothing of it
    // reaches the game. The session's function keys never do.
    void PushKey(const std::string& key) override;
    void MovePointer(int x, int y) override { Input().MovePointer(x, y); }
    void PressButtons(int buttons) override;
    void ReleaseButtons(int buttons) override;

    // Starts what was requested, then types the next key of quick pick or auto-play, if any,
    // at this wait; true when it typed one.
    bool TypeAt(WaitKind kind);
    void StartRequest(WaitKind kind);
    void Type(const std::string& key);
    void EndAutoPlay(AutoPlayStop reason);
    bool Busy() const { return !keys_.empty() || auto_play_.has_value(); }

    Backend& inner_;
    SessionOptions options_;
    SessionFacts facts_;
    bool fresh_wait_ = true;  // a key or a button reached the game since the last wait
    std::optional<std::variant<QuickPickRequest, AutoPlayRequest>> request_;
    std::deque<TypedKey> keys_;  // of the quick pick being typed
    std::optional<AutoPlayer> auto_play_;
    int held_back_ = 0;  // buttons pressed that the game was not given: their release is not either
};

}  // namespace keno
