/*
 * Tests the simulator's artificial latency in two ways. It checks the parsing of the delay option
 * as milliseconds with an optional jitter after a colon. It also checks that a delayed simulator
 * holds each answer separately, so concurrent callers finish in about one delay rather than one
 * delay per caller.
 */
#include "cloud/HttpClient.h"
#include "cloud/SoapPortType.h"
#include "cloud/SoapTransport.h"
#include "tests/support/CloudSimulatorThread.h"
#include "tests/support/TestPaths.h"
#include "tools/cloudsim/CloudSimulator.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

TEST(Latency, DelayOptionParsesMillisecondsAndJitter)
{
    struct Case
    {
        QString text;
        bool ok;
        int delay;
        int jitter;
    };
    // Negative values, a third part, non-numeric text and an empty string are all refused; a lone
    // number leaves the jitter at 0.
    for (const Case &c : {Case{u"50"_s, true, 50, 0}, Case{u"50:20"_s, true, 50, 20},
                          Case{u"0"_s, true, 0, 0}, Case{u"-5"_s, false, 0, 0},
                          Case{u"50:-1"_s, false, 0, 0}, Case{u"50:20:1"_s, false, 0, 0},
                          Case{u"fast"_s, false, 0, 0}, Case{QString(), false, 0, 0}}) {
        SCOPED_TRACE(c.text.toStdString());
        cloudsim::SimulatorOptions options;
        EXPECT_EQ(cloudsim::parseLatency(c.text, &options), c.ok);
        if (c.ok) {
            EXPECT_EQ(options.delayMs, c.delay);
            EXPECT_EQ(options.jitterMs, c.jitter);
        }
    }
}

// Every answer is held, each on its own: calls on separate connections wait side by side
// instead of one after the other.
TEST(Latency, HeldAnswersDoNotWaitForOneAnother)
{
    constexpr int delayMs = 300;
    constexpr int callers = 6;
    CloudSimulatorThread cloud;
    cloudsim::SimulatorOptions options;
    options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
    options.delayMs = delayMs;
    options.jitterMs = 20;
    QString error;
    ASSERT_TRUE(cloud.start(options, &error)) << error.toStdString();
    // All threads share this one transport and HTTP client, and each thread builds its own port
    // type on top of it.
    auto transport = std::make_shared<HttpSoapTransport>(
        std::make_shared<HttpClient>(std::chrono::milliseconds(5000)));
    const QString endpoint = cloud.baseUrl() + u"kivosistema/research/webservice.php"_s;

    std::atomic<int> found{0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; ++i)
        threads.emplace_back([&] {
            SoapPortType account(accountService(), transport, endpoint);
            try {
                // An exception counts as a miss instead of ending the thread, so it shows up as
                // found being below callers.
                if (account.invoke(u"get_usuario_id"_s, {u"root"_s, u"4321"_s}).toInt() == 1)
                    ++found;
            } catch (const std::exception &) {
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    const qint64 elapsed = timer.elapsed();
    cloud.stop();

    EXPECT_EQ(found.load(), callers);
    // The bounds are at least 280 ms, the delay less the 20 ms set as jitter, and under 600 ms.
    // Six calls served one after another would take about 1800 ms.
    EXPECT_GE(elapsed, delayMs - 20);
    EXPECT_LT(elapsed, 2 * delayMs);
}
