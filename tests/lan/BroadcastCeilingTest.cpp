#include "lan/BroadcastCeiling.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Within one second the ceiling lets through perSecond broadcasts; the next second's
// first one is told how many were held back, once.
TEST(BroadcastCeiling, HoldsBackPastTheCeilingAndCountsOnce)
{
    auto now = std::chrono::steady_clock::time_point{} + 100s;
    BroadcastCeiling ceiling(3, [&] { return now; });

    for (int i = 0; i < 3; ++i) {
        const auto admitted = ceiling.admit();
        EXPECT_TRUE(admitted.send);
        EXPECT_EQ(admitted.heldBack, 0);
        now += 100ms;
    }
    EXPECT_FALSE(ceiling.admit().send); // 0.3 s into the window
    now += 600ms;
    EXPECT_FALSE(ceiling.admit().send); // 0.9 s
    now += 100ms;                       // a new second
    const auto next = ceiling.admit();
    EXPECT_TRUE(next.send);
    EXPECT_EQ(next.heldBack, 2);
    EXPECT_EQ(ceiling.admit().heldBack, 0);
    EXPECT_EQ(ceiling.heldBackTotal(), 2);
}
