#include "lan/LanCentralLink.h"
#include "lan/Main_Form.h"
#include "lan/RfTableSender.h"
#include "lan/transfer/TransferWorkers.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/FixedClock.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The computer's clock, for the link objects whose clock messages no test reads.
const SystemClock kSystemClock{};

namespace {

struct StartedWorkers : TransferWorkers
{
    QList<TCentral *> started;
    void startWorker(TCentral *central) override { started.append(central); }
};

} // namespace

// The installation's own addresses and ports, broadcast included: run only in the lab.
TEST(LanEndToEnd, DiscoveryConnectionAndTraceLines)
{
    if (qEnvironmentVariableIsEmpty("KIVO_NETLAB"))
        GTEST_FAIL() << "broadcasts: run only through tools/netlab run-pc";
    const QString pcIp = qEnvironmentVariable("NETLAB_PC_IP");

    RecordingUserInteraction ui;
    TMainKivo kivo(LanEndpoints{}, ui, kSystemClock);
    ASSERT_TRUE(kivo.listenerOpen()) << kivo.listenerError().toStdString();
    Session session;
    TBancoDados &db = session.newDatabase({});
    StartedWorkers workers;
    NoRfTableSender noRfTables;
    LanCentralLink link(kivo, session, workers, noRfTables);
    // No text of this test is an answer the pages act on.
    int answers = 0;
    QObject::connect(&link, &CentralLink::radioMotorAnswer, [&] { ++answers; });
    QObject::connect(&link, &CentralLink::irCaptureFailed, [&] { ++answers; });
    QObject::connect(&link, &CentralLink::deleteAllIrAnswer, [&] { ++answers; });

    // Discovery: both simulated centrals answer, each from its own address.
    QObject::connect(
        &link, &CentralLink::centralAnswered,
        [&](const QString &mac, const QString &ip, const QString &versao, const QString &nome) {
            TCentral *central = db.addCentral();
            central->mac = mac;
            central->IP = ip;
            central->versao_firmware = versao;
            central->nome = nome;
        });
    link.findCentrals();
    ASSERT_TRUE(waitUntil([&] { return db.lcentrais.Count() == 2; }));
    QStringList found;
    for (const TCentral *c : db.lcentrais)
        found.append(QStringList{c->mac, c->nome, c->versao_firmware, c->IP}.join(u'|'));
    found.sort();
    EXPECT_EQ(found, (QStringList{u"00-1A-2B-3C-4D-5E|Sala|V1.54|10.87.60.10"_s,
                                  u"00-1A-2B-3C-4D-5F|Cozinha|V2.00|10.87.60.11"_s}));

    // "GET CONFIG DATA TCP": each central connects back and is matched to its record.
    TCentral *withConfig = db.lcentrais[1];
    withConfig->enviar_configuracoes = true;
    for (TCentral *c : db.lcentrais)
        ASSERT_TRUE(link.SolicitaConexao(c)) << kivo.tcpServerError().toStdString();
    ASSERT_TRUE(waitUntil([&] { return db.lcentrais[0]->conectado && withConfig->conectado; }));
    EXPECT_EQ(workers.started, QList<TCentral *>{withConfig});
    link.SolicitaDesConexao(withConfig);

    // A trace line goes to the LAN; the program's own listener hears it back from its own
    // address and port and drops it, so it can never be taken for an answer.
    QStringList ownTexts;
    QObject::connect(&kivo, &TMainKivo::textReceived, [&](const QString &ip, const QString &t) {
        if (ip == pcIp)
            ownTexts.append(t);
    });
    kivo.BroadcastUDPMessage(u"getting boxes"_s);
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(ownTexts.isEmpty()) << ownTexts.join(u'|').toStdString();
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(ui.messages.isEmpty());
}
