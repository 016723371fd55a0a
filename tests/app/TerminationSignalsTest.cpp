#include "app/TerminationSignals.h"

#include "tests/support/EventLoopWaits.h"

#include <QList>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A raised SIGTERM or SIGINT reaches the callback from this thread's event loop, not from
// inside the handler; once the object is gone the previous handlers are back.
TEST(TerminationSignals, SignalsReachTheEventLoopAndThePreviousHandlersComeBack)
{
    struct sigaction before = {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        QList<int> got;
        TerminationSignals termination([&got](int signal) { got << signal; });
        ASSERT_TRUE(termination.installed());
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(got.isEmpty());
        ASSERT_TRUE(waitUntil([&got] { return got.size() == 1; }));
        ASSERT_EQ(std::raise(SIGINT), 0);
        ASSERT_TRUE(waitUntil([&got] { return got.size() == 2; }));
        EXPECT_EQ(got, (QList<int>{SIGTERM, SIGINT}));
    }
    struct sigaction after = {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
