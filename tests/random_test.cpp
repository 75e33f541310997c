// The generator against sequences worked out by hand from its definition.
#include <gtest/gtest.h>

#include "platform/random.h"

namespace keno {
namespace {

TEST(Random, StartsFromItsFixedState) {
    RandomGenerator r;
    const uint32_t states[] = {11837123, 8949370, 9722709, 4858052, 5065847};
    for (uint32_t s : states) {
        EXPECT_EQ(r.Next(), static_cast<float>(s) / 16777216.0f);
        EXPECT_EQ(r.State(), s);
    }
}

TEST(Random, SeedReplacesTheMiddleBitsAndKeepsTheLowByte) {
    RandomGenerator r;
    r.Seed(static_cast<float>(43200.0f));
    EXPECT_EQ(r.State(), 5825792u);
    const uint32_t after[] = {9236419, 8625018, 1520725};
    for (uint32_t s : after) {
        r.Next();
        EXPECT_EQ(r.State(), s);
    }
    // The same seed again gives a new state: the low byte carries over.
    r.Seed(43200.0f);
    EXPECT_EQ(r.State(), 5825877u);
    r.Next();
    EXPECT_EQ(r.State(), 10781380u);
}

TEST(Random, DrawFromATimerValueInSinglePrecision) {
    RandomGenerator r;
    const float timer = 1234567 / 100.0f;  // Timer at 12345.67 seconds
    EXPECT_EQ(static_cast<double>(timer), 12345.669921875);
    r.Seed(timer);
    EXPECT_EQ(r.State(), 6036736u);
    const float x = r.Next();
    EXPECT_EQ(r.State(), 6506435u);
    EXPECT_EQ(static_cast<int>(x * 80.0f) + 1, 32);
}

}  // namespace
}  // namespace keno
