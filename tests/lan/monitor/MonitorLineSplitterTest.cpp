#include "lan/monitor/MonitorLineSplitter.h"

#include <gtest/gtest.h>

// Lines arrive in pieces of any size and leave whole, each with its LF; an endless line
// leaves in pieces of MaxLine; what is left at the close comes out once.
TEST(MonitorLineSplitter, CutsTheStreamIntoLines)
{
    MonitorLineSplitter splitter;
    EXPECT_TRUE(splitter.feed("STA", 3).isEmpty());
    EXPECT_EQ(splitter.feed("TUS OK\r\nREADY\nHAL", 17),
              (QList<QByteArray>{"STATUS OK\r\n", "READY\n"}));
    EXPECT_EQ(splitter.takeRest(), "HAL");
    EXPECT_EQ(splitter.takeRest(), "");

    const QByteArray endless(MonitorLineSplitter::MaxLine * 2 + 5, 'x');
    const QList<QByteArray> pieces = splitter.feed(endless.constData(), endless.size());
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].size(), MonitorLineSplitter::MaxLine);
    EXPECT_EQ(splitter.takeRest().size(), 5);
}
