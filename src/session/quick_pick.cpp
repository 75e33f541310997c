#include "session/quick_pick.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "board/menu_bar.h"
#include "facts/game_facts.h"
#include "platform/host/key_table.h"

namespace keno {

std::vector<int> SystemRandomNumbers(int count) {
    std::vector<int> numbers(kBoardNumbers);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::random_device system;
    std::shuffle(numbers.begin(), numbers.end(), system);
    numbers.resize(static_cast<std::size_t>(count));
    return numbers;
}

// Any key starts the keyboard entry and is not part of a number; Enter is the one the game's
// help names.
std::vector<TypedKey> QuickPickKeys(const std::vector<int>& numbers) {
    const std::string enter = KeyNamed("Enter")->Key();
    std::vector<TypedKey> keys = {{WaitKind::MainMenu, std::string(1, Box(kEraseBox).main.key)},
                                  {WaitKind::Picking, enter}};
    for (const int number : numbers) {
        for (const char digit : std::to_string(number)) keys.push_back({WaitKind::NumberEntry, std::string(1, digit)});
        keys.push_back({WaitKind::NumberEntry, enter});
    }
    if (std::ssize(numbers) < kMaxPicks) keys.push_back({WaitKind::NumberEntry, enter});
    return keys;
}

}  // namespace keno
