/*
 * Stands between the core and an inner backend: the core waits and sounds its tones through it,
 * and the inner backend delivers the device's keys and buttons to it. Quick pick and auto-play
 * requests are only noted when made; WaitForInput carries them out through TypeAt, which types the
 * planned keys or auto-play's Start. On the way `facts_` is told of waits, tones and ended rounds.
 * Attach must come before any waiting or typing, which need the sink and the core.
 */
#include "session/session_backend.h"

#include "board/menu_bar.h"
#include "facts/game_facts.h"
#include "platform/host/key_table.h"
#include "state/game_state.h"

namespace keno {

SessionBackend::SessionBackend(Backend& inner, SessionOptions options) : inner_(inner), options_(std::move(options)) {}

std::optional<std::string> SessionBackend::AutoPlayStatus() const {
    if (!auto_play_) return std::nullopt;
    return auto_play_->Status();
}

void SessionBackend::QuickPick(std::optional<int> count) {
    // A count out of range is ignored without a fact; no count at all is valid and is settled when
    // the request starts. A newer request replaces one still pending.
    if (count && (*count < 1 || *count > kMaxPicks)) return;
    request_ = QuickPickRequest{count};
}

void SessionBackend::AutoPlay(int games, std::optional<int32_t> stop_at_win) {
    if (games < 1 || games > kMaxAutoPlayGames) return;
    request_ = AutoPlayRequest{games, stop_at_win};
}

// Drops a pending request too, but leaves the keys a quick pick has already planned.
void SessionBackend::Stop() {
    request_.reset();
    if (auto_play_) EndAutoPlay(AutoPlayStop::Player);
}

void SessionBackend::Attach(InputSink& input, const CoreView& core) {
    Backend::Attach(input, core);
    // Passing itself as the sink is what brings the device's input through PushKey and the button
    // methods first.
    inner_.Attach(*this, core);
}

// The session types at a wait only when the device gave the game nothing there, so that the
// game takes one input at each wait.
void SessionBackend::WaitForInput() {
    const WaitKind kind = facts_.AtWait(inner_.NowMicros(), Core().CurrentPage(), fresh_wait_);
    fresh_wait_ = false;
    if (TypeAt(kind)) return;
    inner_.WaitForInput();
    // A session key pressed during the wait leaves `fresh_wait_` false, so the request it made
    // starts at this same wait.
    if (!fresh_wait_) TypeAt(kind);
}

void SessionBackend::StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) {
    facts_.AtTone(start_us, Core().CurrentPage());
    inner_.StartTone(hz, ticks, start_us, end_us);
}

void SessionBackend::RoundEnded() {
    facts_.AtRoundEnded(inner_.NowMicros());
    inner_.RoundEnded();
}

// A quick pick's keys are typed at the waits they were planned for; should the game wait for
// anything else, the rest of them would not be its picking's, and they are dropped.
bool SessionBackend::TypeAt(WaitKind kind) {
    // While keys are still planned a new request stays pending, so it cannot mix with a quick pick
    // under way.
    if (request_ && keys_.empty()) StartRequest(kind);
    if (!keys_.empty()) {
        if (keys_.front().wait != kind) {
            keys_.clear();
        } else {
            // Copied because pop_front destroys the element, and Type takes its key by reference.
            const std::string key = keys_.front().key;
            keys_.pop_front();
            Type(key);
            return true;
        }
    }
    if (!auto_play_) return false;
    if (kind != WaitKind::MainMenu) {
        EndAutoPlay(AutoPlayStop::Left);
        return false;
    }
    const std::optional<GameResult>& last = facts_.LastResult();
    if (const auto stop = auto_play_->StopBeforeGame(game.credits, game.bet,
                                                     last ? std::optional<int32_t>(last->win) : std::nullopt)) {
        EndAutoPlay(*stop);
        return false;
    }
    // The player may stop it while the last tone sounds out.
    inner_.WaitUntil(Core().ToneEndMicros());
    // Input during the wait may have reset `auto_play_`, which is dereferenced next.
    if (!auto_play_) return false;
    facts_.Emit(inner_.NowMicros(), AutoPlayGame{auto_play_->StartGame(), auto_play_->Games()});
    Type(std::string(1, Box(kStartBox).main.key));
    return true;
}

void SessionBackend::StartRequest(WaitKind kind) {
    const std::variant<QuickPickRequest, AutoPlayRequest> request = *request_;
    // Cleared before the wait is checked, so a refused request does not return at the next one.
    request_.reset();
    const int64_t now = inner_.NowMicros();
    if (kind != WaitKind::MainMenu) {
        facts_.Emit(now, Refused{std::holds_alternative<QuickPickRequest>(request) ? Request::QuickPick : Request::AutoPlay, kind});
        return;
    }
    if (auto_play_) EndAutoPlay(AutoPlayStop::Player);
    if (const auto* quick = std::get_if<QuickPickRequest>(&request)) {
        // Without a count, as many numbers as are picked now: 6 picks give 6 new ones, and no
        // picks give the maximum.
        std::vector<int> numbers = options_.numbers(quick->count.value_or(game.pick_count > 0 ? game.pick_count : kMaxPicks));
        const std::vector<TypedKey> keys = QuickPickKeys(numbers);
        keys_.assign(keys.begin(), keys.end());
        facts_.Emit(now, QuickPickBegan{std::move(numbers)});
    } else {
        const AutoPlayRequest& play = std::get<AutoPlayRequest>(request);
        auto_play_.emplace(play.games, play.stop_at_win);
        facts_.Emit(now, AutoPlayBegan{play.games, play.stop_at_win});
    }
}

// As a script's input, a typed key waits for the tone now sounding to end.
void SessionBackend::Type(const std::string& key) {
    inner_.WaitUntil(Core().ToneEndMicros());
    if (options_.on_input) options_.on_input("key " + KeyName(key));
    fresh_wait_ = true;
    Input().PushKey(key);
}

void SessionBackend::EndAutoPlay(AutoPlayStop reason) {
    // Needs auto-play running. The count is read before the reset, and the reset comes before the
    // fact, so a listener already finds auto-play over.
    const int played = auto_play_->Played();
    auto_play_.reset();
    facts_.Emit(inner_.NowMicros(), AutoPlayEnded{played, reason});
}

// The key that stops auto-play goes no further, keys during a quick pick are dropped, and the
// session's own keys never reach the game.
void SessionBackend::PushKey(const std::string& key) {
    if (auto_play_) {
        EndAutoPlay(AutoPlayStop::Player);
        return;
    }
    if (!keys_.empty()) return;
    for (const SessionKey& session_key : kSessionKeys) {
        if (KeyNamed(session_key.name)->Key() != key) continue;
        switch (session_key.action) {
        case SessionKeyAction::QuickPick: QuickPick(std::nullopt); break;
        case SessionKeyAction::AutoPlay: AutoPlay(kKeyAutoPlayGames, std::nullopt); break;
        case SessionKeyAction::Statistics: facts_.Emit(inner_.NowMicros(), StatisticsAsked{}); break;
        }
        return;
    }
    fresh_wait_ = true;
    Input().PushKey(key);
}

void SessionBackend::PressButtons(int buttons) {
    if (Busy()) {
        if (auto_play_) EndAutoPlay(AutoPlayStop::Player);
        // Remembers presses the game did not see, so that their releases can be kept from it as
        // well.
        held_back_ |= buttons;
        return;
    }
    fresh_wait_ = true;
    Input().PressButtons(buttons);
}

void SessionBackend::ReleaseButtons(int buttons) {
    const int held = buttons & held_back_;
    held_back_ &= ~held;
    // With button 1 held back, releasing 3 passes on only 2, and releasing 1 passes on nothing.
    // When none was held back the release goes through unchanged.
    if (held == 0 || (buttons & ~held) != 0) Input().ReleaseButtons(buttons & ~held);
}

}  // namespace keno
