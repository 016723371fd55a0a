/*
 * Checks that VirtualPacer records each wait in order and sums them: 200 + 3000 = 3200.
 */
#include "tests/support/VirtualPacer.h"

#include <gtest/gtest.h>

TEST(VirtualPacer, RecordsEveryWaitInOrder)
{
    VirtualPacer pacer;
    pacer.wait(200);
    pacer.wait(3000);
    EXPECT_EQ(pacer.waits(), (QList<int>{200, 3000}));
    EXPECT_EQ(pacer.total(), 3200);
}
