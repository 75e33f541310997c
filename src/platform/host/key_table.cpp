#include "platform/host/key_table.h"

#include <algorithm>

namespace keno {

std::string KeyFacts::Key() const { return character != 0 ? CharacterKey(character) : ExtendedKey(scan_code); }

const KeyFacts* KeyNamed(std::string_view name) {
    for (const KeyFacts& k : kKeyTable)
        if (k.name == name) return &k;
    return nullptr;
}

std::string KeyName(const std::string& key) {
    if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F) return key;
    for (const KeyFacts& k : kKeyTable)
        if (k.Key() == key) return std::string(k.name);
    return "";
}

// The keys with a character by their keycode first, as the layout makes them; then the others
// by their scancode.
std::string KeyFromSdl(int32_t keycode, int scancode) {
    auto has = [](const KeyFacts& k, int32_t code) {
        return code != 0 && std::find(k.sdl.begin(), k.sdl.end(), code) != k.sdl.end();
    };
    for (const KeyFacts& k : kKeyTable)
        if (k.character != 0 && has(k, keycode)) return k.Key();
    for (const KeyFacts& k : kKeyTable)
        if (k.character == 0 && has(k, scancode)) return k.Key();
    return "";
}

}  // namespace keno
