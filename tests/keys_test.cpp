// The key queue: as a PC's keyboard buffer it holds 15 keys, and keys typed into a full
// buffer are lost; reading makes room again.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace keno {
namespace {

TEST(KeyQueue, HoldsFifteenKeysAndDropsTheRest) {
    KeyQueue keys;
    for (char c = 'a'; c < 'a' + 20; ++c) EXPECT_EQ(keys.Push(CharacterKey(c)), c < 'a' + 15) << c;
    EXPECT_EQ(keys.size(), KeyQueue::kCapacity);
    EXPECT_EQ(keys.Pop(), "a");
    EXPECT_TRUE(keys.Push(ExtendedKey(scan::kUp)));
    EXPECT_FALSE(keys.Push("z"));
    std::string read;
    while (!keys.empty()) read += keys.Pop();
    EXPECT_EQ(read, "bcdefghijklmno" + ExtendedKey(scan::kUp));
}

}  // namespace
}  // namespace keno
