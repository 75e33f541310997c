/*
 * Builds key strings and queues them first in, first out.
 */
#include "platform/keys.h"

#include <utility>

namespace keno {

std::string CharacterKey(char c) { return std::string(1, c); }

std::string ExtendedKey(int scan_code) {
    // The list form keeps the leading zero character, at which a C string would end.
    return std::string{'\0', static_cast<char>(scan_code)};
}

KeyQueue::KeyQueue(std::initializer_list<std::string> keys) {
    // Keys past the capacity are dropped silently here.
    for (const std::string& key : keys) Push(key);
}

bool KeyQueue::Push(std::string key) {
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(std::move(key));
    return true;
}

std::string KeyQueue::Pop() {
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

}  // namespace keno
