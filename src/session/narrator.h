#pragma once
// Narration for a screen reader, from the session's facts: each line one announcement of a
// live region, in plain words. Each pick with the count, the bet chosen, the picks, the bet
// and the credits before a game, the drawn numbers once each with hit or miss, grouped so that
// what shows within about a second makes one announcement, and the hits, the win and the
// credits after it; a menu's choices when it opens (not again when the same menu comes back
// after a game); quick pick, auto-play and the fatal report in the same words.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "session/facts.h"

namespace keno {

// Drawn numbers that show within this long of the first of them make one announcement.
inline constexpr int64_t kDrawnGroupMicros = 1'000'000;

class Narrator final : public FactListener {
public:
    using Say = std::function<void(const std::string& line)>;
    explicit Narrator(Say say) : say_(std::move(say)) {}

    void OnFact(const TimedFact& fact) override;
    // Says the drawn numbers not yet said (at the end of a run).
    void Flush();

private:
    void Said(const std::string& line) { say_(line); }
    void Wait(const WaitBegan& wait);

    Say say_;
    std::vector<NumberDrawn> drawn_;  // not yet said
    int64_t group_start_us_ = 0;
    std::optional<WaitKind> last_told_;  // the last wait whose choices were said
    bool quick_picking_ = false;         // from a quick pick's start to the main menu after it
    std::vector<int> hits_;              // the numbers hit in the game being drawn
    int32_t last_win_ = 0;               // the last game's
};

// "1 hit", "2 hits", "0 hits".
std::string Counted(int64_t n, const std::string& one);
// "5", "5 and 17", "5, 17 and 23"; "none" for no numbers.
std::string NumberList(const std::vector<int>& numbers);

}  // namespace keno
