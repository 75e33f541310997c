#pragma once
// The keyboard: a queue of what ReadKey returns, one character or, for a key without a
// character, character 0 followed by the PC scan code.
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>

namespace keno {

std::string CharacterKey(char c);
std::string ExtendedKey(int scan_code);

// Scan codes of the keys without a character (the backends' key table, platform/host/key_table.h,
// gives each its name and its codes).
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
