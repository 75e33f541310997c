#include "platform/keys.h"

#include <utility>

namespace keno {

std::string CharacterKey(char c) { return std::string(1, c); }

std::string ExtendedKey(int scan_code) {
    return std::string{'\0', static_cast<char>(scan_code)};
}

const std::map<std::string, std::string>& NamedKeys() {
    static const std::map<std::string, std::string> keys = [] {
        std::map<std::string, std::string> k{
            {"Enter", "\r"}, {"Esc", "\x1b"}, {"Backspace", "\b"}, {"Tab", "\t"}, {"Space", " "},
            {"Up", ExtendedKey(scan::kUp)}, {"Down", ExtendedKey(scan::kDown)},
            {"Left", ExtendedKey(scan::kLeft)}, {"Right", ExtendedKey(scan::kRight)},
            {"Home", ExtendedKey(scan::kHome)}, {"End", ExtendedKey(scan::kEnd)},
            {"PgUp", ExtendedKey(scan::kPgUp)}, {"PgDn", ExtendedKey(scan::kPgDn)},
            {"Ins", ExtendedKey(scan::kIns)}, {"Del", ExtendedKey(scan::kDel)},
            {"F11", ExtendedKey(scan::kF11)}, {"F12", ExtendedKey(scan::kF12)}};
        for (int f = 1; f <= 10; ++f) k["F" + std::to_string(f)] = ExtendedKey(scan::kF1 + f - 1);
        return k;
    }();
    return keys;
}

std::string KeyName(const std::string& key) {
    if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F) return key;
    for (const auto& [name, named] : NamedKeys())
        if (named == key) return name;
    return "";
}

KeyQueue::KeyQueue(std::initializer_list<std::string> keys) {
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
