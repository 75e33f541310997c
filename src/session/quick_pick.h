#pragma once
// Quick pick: numbers at random, entered as the game's own picking would take them from a
// player at the keyboard, one key at each of the game's waits.
#include <string>
#include <vector>

#include "session/facts.h"

namespace keno {

// `count` different numbers from 1 to 80 in a random order, from the system's source of
// randomness (never the game's generator, whose calls only the draw may make).
std::vector<int> SystemRandomNumbers(int count);

// One key the session types, and the wait it is typed at.
struct TypedKey {
    WaitKind wait{};
    std::string key;
};

// The keys that enter `numbers` from the main menu: Erase, a key that starts the keyboard
// entry, each number's digits and Enter, and an Enter on no number to end, unless the tenth
// number ended the picking by itself.
std::vector<TypedKey> QuickPickKeys(const std::vector<int>& numbers);

}  // namespace keno
