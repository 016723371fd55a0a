/*
 * Drives the simulator's fault rules from the client side. Each test adds rules of the form
 * operation=kind, with an optional :n that picks the nth call. It then calls the account service
 * through the fixture and checks whether the client sees an error, a zero answer, a late answer or
 * a normal one. Rules are added inside the running simulator through onSimulator. The startup
 * variant instead passes them through the fixture's startFaults before the simulator starts.
 */
#include "SimulatorFixture.h"

#include "cloud/WebServiceError.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {

class FaultInjection : public SimulatorFixture
{
protected:
    void addFault(const QString &rule)
    {
        onSimulator([&](cloudsim::CloudSimulator &sim) {
            QString error;
            // An ASSERT inside the lambda only leaves the lambda, but the failure still fails the
            // test and prints the parser's error text.
            ASSERT_TRUE(sim.faults().add(rule, &error)) << error.toStdString();
        });
    }
    // With no fault active, the seed answers 1 for this login, and the other tests treat 1 as the
    // normal result.
    QVariant userId() { return account().invoke(u"get_usuario_id"_s, {u"root"_s, u"4321"_s}); }
};

TEST_F(FaultInjection, FailuresReachTheClientAsErrors)
{
    for (const char *kind : {"soap-fault", "http-500", "malformed"}) {
        SCOPED_TRACE(kind);
        // Clearing first keeps exactly one rule active for each kind tried.
        onSimulator([](cloudsim::CloudSimulator &sim) { sim.faults().clear(); });
        addFault(u"get_usuario_id="_s + QString::fromLatin1(kind));
        EXPECT_THROW(userId(), WebServiceError);
    }
}

TEST_F(FaultInjection, ZeroAnswersZeroOrAnEmptyText)
{
    addFault(u"get_usuario_id=zero"_s);
    addFault(u"get_tabela_icones=zero"_s);
    EXPECT_EQ(userId().toInt(), 0);
    EXPECT_EQ(account().invoke(u"get_tabela_icones"_s, {0}).toString(), QString());
}

TEST_F(FaultInjection, DelayAnswersNormallyLater)
{
    addFault(u"get_usuario_id=delay-300"_s);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(userId().toInt(), 1);
    EXPECT_GE(timer.elapsed(), 280);
}

TEST_F(FaultInjection, OnlyTheNthCallAndOnlyThatOperation)
{
    addFault(u"get_usuario_id=soap-fault:2"_s);
    EXPECT_EQ(userId().toInt(), 1);
    EXPECT_EQ(account().invoke(u"get_tabela_icones"_s, {0}).toString().isEmpty(), false);
    // With :2 only the second get_usuario_id call fails; the get_tabela_icones call in between
    // does not advance that count, and the third call answers 1 again.
    EXPECT_THROW(userId(), WebServiceError);
    EXPECT_EQ(userId().toInt(), 1);
}

TEST_F(FaultInjection, MalformedRulesAreRefused)
{
    cloudsim::FaultPlan plan;
    QString error;
    // Each is refused: no '=', no operation, an unknown kind, a non-numeric delay, a zero count
    // and a non-numeric count.
    for (const QString &rule : {u"get_usuario_id"_s, u"=zero"_s, u"op=boom"_s, u"op=delay-x"_s,
                                u"op=zero:0"_s, u"op=zero:x"_s})
        EXPECT_FALSE(plan.add(rule, &error)) << rule.toStdString();
    EXPECT_TRUE(plan.add(u"*=http-500:3"_s, &error));
    EXPECT_FALSE(plan.onCall(u"a"_s));
    EXPECT_FALSE(plan.onCall(u"a"_s));
    // With :3 the wildcard rule stays quiet for the first two calls on operation a and fires on
    // the third.
    ASSERT_TRUE(plan.onCall(u"a"_s));
}

class StartupFault : public SimulatorFixture
{
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp, which copies startFaults into the simulator options
        // when it starts the simulator.
        startFaults = {u"get_parametros=soap-fault"_s};
        SimulatorFixture::SetUp();
    }
};

TEST_F(StartupFault, FaultsGivenAtStartApply)
{
    EXPECT_THROW(account().invoke(u"get_parametros"_s, {0}), WebServiceError);
}

} // namespace
