// When polling waits: the second empty key read in a row waits for input; a key read starts
// the count again, and a button the mouse driver reports makes the next empty read not count.
#include "platform/idle_poll.h"

#include <gtest/gtest.h>

#include <string>

namespace keno {
namespace {

// e: a key read finds no key (shown as W where it waits, else .), k: a key read takes a key,
// b: the mouse driver reports a button.
std::string Poll(const std::string& events) {
    IdlePoll poll;
    std::string shown;
    for (char event : events) {
        switch (event) {
        case 'e': shown += poll.EmptyReadWaits() ? 'W' : '.'; break;
        case 'k': poll.KeyRead(); shown += 'k'; break;
        case 'b': poll.ButtonSeen(); shown += 'b'; break;
        default: ADD_FAILURE() << "no event " << event;
        }
    }
    return shown;
}

TEST(IdlePoll, WaitsAtTheSecondEmptyReadInARow) {
    const struct {
        const char* events;
        const char* shown;
    } cases[] = {
        {"e", "."},
        {"ee", ".W"},
        {"eeeee", ".W.W."},  // each wait starts the count again
        {"ekee", ".k.W"},    // so does a key
        {"eek", ".Wk"},
        {"kk", "kk"},
        {"beee", "b..W"},    // a button: the read of the same pass does not count
        {"ebeee", ".b..W"},  // not even after an empty read
        {"bbeee", "bb..W"},  // buttons do not add up
        {"bkee", "bk.W"},    // a key read after the button counts from nothing
    };
    for (const auto& c : cases) EXPECT_EQ(Poll(c.events), c.shown) << c.events;
}

}  // namespace
}  // namespace keno
