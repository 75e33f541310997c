#pragma once
// The keyboard: a queue of what ReadKey returns, one character or, for a key without a
// character, character 0 followed by the PC scan code.
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>

namespace keno {

std::string CharacterKey(char c);
std::string ExtendedKey(int scan_code);

// The names scripts give the keys (Enter, Esc, Space, Up, F1, ...) and the key each names.
const std::map<std::string, std::string>& NamedKeys();
// How a script line writes a key: its character when printable, else its name; "" for a key
// without either.
std::string KeyName(const std::string& key);

// Scan codes of the keys without a character.
namespace scan {
inline constexpr int kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

// The keys typed and not yet read. Like a PC's keyboard buffer it holds 15 keys; a key typed
// into a full buffer is lost.
class KeyQueue {
public:
    static constexpr std::size_t kCapacity = 15;

    KeyQueue() = default;
    KeyQueue(std::initializer_list<std::string> keys);

    // False (and the key dropped) when the queue is full.
    bool Push(std::string key);
    // The oldest key, removed; the queue must not be empty.
    std::string Pop();
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    void clear() { keys_.clear(); }
    bool operator==(const KeyQueue&) const = default;

private:
    std::deque<std::string> keys_;
};

}  // namespace keno
