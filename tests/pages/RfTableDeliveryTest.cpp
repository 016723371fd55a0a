#include "pages/firmware/RfTableDelivery.h"

#include "app/Clock.h"
#include "app/RunState.h"
#include "lan/LanCentralLink.h"
#include "lan/Main_Form.h"
#include "lan/transfer/TransferWorkers.h"
#include "pages/firmware/FirmwareCloud.h"
#include "pages/firmware/FirmwareUpdateWorkflow.h"
#include "tests/pages/PagesFixture.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/LoopbackEndpoints.h"

#include <QScopeGuard>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

const QString Loopback = u"127.0.0.1"_s;
const SystemClock kClock{};
const QByteArray ExitConfig("EXITCONFIG\0\r\n", 13);

// Holds the connection's thread in its pause until the test lets it go. The test's own
// thread touches it only to let go, so nothing orders what that thread did before.
class HeldPause final : public Pacer
{
public:
    void wait(int) override
    {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return m_free; });
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_free = true;
        }
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_free = false;
};

struct StartedWorkers : TransferWorkers
{
    QList<TCentral *> started;
    void startWorker(TCentral *central) override { started.append(central); }
};

class NoFirmwareCloud final : public FirmwareCloud
{
public:
    FirmwareOffer offer(const TCentral &, int, int) override { return {}; }
    bool tabelaRX(QString &) override { return false; }
};

// The program's LAN side on loopback as the window assembles it: the RF table delivery
// built first, the central link over it, and the firmware update's workflow on that link.
// The central is marked to receive its configuration too, from an earlier visit of the
// configuration page.
struct RfTableLan
{
    QUdpSocket centralUdp;
    RecordingUserInteraction ui;
    Session session;
    TBancoDados &db = session.newDatabase({});
    TCentral *central = db.addCentral();
    StartedWorkers workers;
    VirtualPacer connectionPacer;
    VirtualPacer pagePacer;
    RunState state;
    NoSync sync;
    NoFirmwareCloud cloud;
    std::unique_ptr<TMainKivo> kivo;
    std::unique_ptr<RfTableDelivery> delivery;
    std::unique_ptr<LanCentralLink> link;
    std::unique_ptr<FirmwareUpdateWorkflow> workflow;

    // connectionWaits: the pause on the connection's thread, the recorder by default.
    explicit RfTableLan(Pacer *connectionWaits = nullptr)
    {
        centralUdp.bind(QHostAddress::LocalHost, 0);
        kivo = std::make_unique<TMainKivo>(loopbackEndpoints(centralUdp.localPort(), Loopback), ui,
                                           kClock);
        delivery = std::make_unique<RfTableDelivery>(*kivo, connectionWaits ? *connectionWaits
                                                                            : connectionPacer);
        link = std::make_unique<LanCentralLink>(*kivo, session, workers, *delivery);
        workflow = std::make_unique<FirmwareUpdateWorkflow>(
            PageServices{session, *link, ui, pagePacer, state, sync, {}}, cloud, *delivery);
        central->IP = Loopback;
        central->enviar_configuracoes = true;
    }

    // What the central receives on its connection until n bytes, or the time, are there.
    QByteArray connectAndRead(qsizetype n, int ms = 3000)
    {
        QTcpSocket connection;
        connection.connectToHost(QHostAddress::LocalHost, kivo->tcpServerPort());
        QByteArray received;
        waitUntil([&] { return (received += connection.readAll()).size() >= n; }, ms);
        return received;
    }

    // The connection threads use the delivery: they end first.
    ~RfTableLan() { kivo->closeConnections(); }
};

} // namespace

// The table as one buffer, "EXITCONFIG", the 3 s pause on the connection's thread, then
// the release that follows every connection without a transfer; the mark is cleared on
// the main thread and no worker starts.
TEST(RfTableDelivery, QueuedTableGoesToTheCentralThatConnectsThenItsMarkIsCleared)
{
    RfTableLan lan;
    ASSERT_TRUE(lan.workflow->processaTabelaRX(lan.central, u"0A 1B"_s));
    EXPECT_EQ(lan.delivery->table(), QByteArray("RFRX TABLE: \x0A\x1B"));
    EXPECT_EQ(lan.central->step, 999);
    ASSERT_TRUE(waitUntil([&] { return lan.centralUdp.hasPendingDatagrams(); }));

    const QByteArray table("RFRX TABLE: \x0A\x1B");
    EXPECT_EQ(lan.connectAndRead(table.size() + 2 * ExitConfig.size()),
              table + ExitConfig + ExitConfig);
    ASSERT_TRUE(waitUntil([&] { return lan.central->step == -1; }));
    EXPECT_EQ(lan.central->objetivo, -1);
    EXPECT_EQ(lan.connectionPacer.waits(), QList<int>{3000});
    EXPECT_TRUE(lan.workers.started.isEmpty());
}

// Nothing was queued (kivoctl outside the firmware update): the central at the RF table
// step is only released and keeps its mark.
TEST(RfTableDelivery, WithoutATableTheCentralGetsNothingButTheRelease)
{
    RfTableLan lan;
    lan.central->step = 999;
    lan.central->objetivo = 999;
    ASSERT_TRUE(lan.kivo->startTcpServer());

    EXPECT_EQ(lan.connectAndRead(ExitConfig.size() + 1, 500), ExitConfig);
    EXPECT_EQ(lan.central->step, 999);
    EXPECT_TRUE(lan.connectionPacer.waits().isEmpty());
    EXPECT_TRUE(lan.workers.started.isEmpty());
}

// The main thread owns the records and changes them while a delivery is under way (the
// central is given another address and name). The connection's thread reads none of them
// (the thread checker watches this test): it sends to the address the central connected
// from, and the mark is cleared on the main thread.
TEST(RfTableDelivery, RecordsChangeWhileTheTableIsDelivered)
{
    HeldPause pause;
    RfTableLan lan(&pause);
    // Let go before the connections close, whatever happens.
    const auto letGo = qScopeGuard([&pause] { pause.release(); });
    ASSERT_TRUE(lan.workflow->processaTabelaRX(lan.central, u"0A 1B"_s));

    const QByteArray table("RFRX TABLE: \x0A\x1B");
    EXPECT_EQ(lan.connectAndRead(table.size() + ExitConfig.size()), table + ExitConfig);
    lan.central->IP = u"127.0.0.2"_s;
    lan.central->nome = u"Sala"_s;
    pause.release();

    ASSERT_TRUE(waitUntil([&] { return lan.central->step == -1; }));
    EXPECT_EQ(lan.central->objetivo, -1);
    EXPECT_TRUE(lan.workers.started.isEmpty());
}

// The end of a delivery clears the RF table's mark only: a central asked meanwhile for its
// configuration, or for a new device, keeps that step.
TEST(RfTableDelivery, EndOfTheDeliveryClearsOnlyItsOwnMark)
{
    const struct
    {
        int step, objetivo, stepAfter, objetivoAfter;
    } cases[] = {{999, 999, -1, -1}, {1, 11, 1, 11}, {4, 11, 4, 11}, {99, 99, 99, 99}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        TBancoDados db;
        TCentral *central = db.addCentral();
        central->step = c.step;
        central->objetivo = c.objetivo;
        FirmwareUpdateWorkflow::rfTableSent(central);
        EXPECT_EQ(central->step, c.stepAfter);
        EXPECT_EQ(central->objetivo, c.objetivoAfter);
    }
}
