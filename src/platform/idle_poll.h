#pragma once
// When the game's polling becomes a wait: the game polls the keyboard and the mouse in loops,
// so the second key read in a row that finds no key waits for input, and a poll loop sleeps
// instead of spinning. A status call of the mouse driver that reports a button is input seen:
// the key read of the same poll pass does not count, so that the flush at the start of the
// next wait never waits (and never takes the player's next key). The Platform's own; the game
// never sees it.
namespace keno {

class IdlePoll {
public:
    // A key read found no key; true when this read is the one to wait for input.
    bool EmptyReadWaits() {
        if (++empty_reads_ < 2) return false;
        empty_reads_ = 0;
        return true;
    }
    // A key read took a key.
    void KeyRead() { empty_reads_ = 0; }
    // The mouse driver reported a button.
    void ButtonSeen() { empty_reads_ = -1; }

private:
    int empty_reads_ = 0;  // empty key reads in a row since the last wait, key or button
};

}  // namespace keno
