#include "lan/CentralAnswerView.h"
#include "lan/MainWindowLan.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct CountingView : CentralAnswerView
{
    int calls = 0;
    void setRadioMotorAddVisible(bool) override { ++calls; }
    void closeIrLearningWait() override { ++calls; }
    void showDeleteAllIrStatus(bool) override { ++calls; }
};

} // namespace

// The installation's own addresses and ports, broadcast included: run only in the lab.
TEST(LanEndToEnd, DiscoveryConnectionAndTraceLines)
{
    if (qEnvironmentVariableIsEmpty("KIVO_NETLAB"))
        GTEST_FAIL() << "broadcasts: run only through tools/netlab run-pc";
    const QString pcIp = qEnvironmentVariable("NETLAB_PC_IP");

    RecordingUserInteraction ui;
    TMainKivo kivo(LanEndpoints{}, ui);
    ASSERT_TRUE(kivo.listenerOpen()) << kivo.listenerError().toStdString();
    MainWindowLan lan(kivo);
    CountingView view;
    lan.setView(&view);
    TBancoDados db;
    lan.current_bancodados = &db;

    // Discovery: both simulated centrals answer, each from its own address.
    QObject::connect(
        &kivo, &TMainKivo::centralAnswered,
        [&](const QString &mac, const QString &ip, const QString &versao, const QString &nome) {
            TCentral *central = db.addCentral();
            central->mac = mac;
            central->IP = ip;
            central->versao_firmware = versao;
            central->nome = nome;
        });
    kivo.FindUDPMessage();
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
    QList<TCentral *> workers;
    lan.startTransferWorker = [&](TCentral *c) { workers.append(c); };
    for (TCentral *c : db.lcentrais)
        lan.SolicitaConexao(c);
    ASSERT_TRUE(waitUntil([&] { return db.lcentrais[0]->conectado && withConfig->conectado; }));
    EXPECT_EQ(workers, QList<TCentral *>{withConfig});
    lan.SolicitaDesConexao(withConfig);

    // A trace line comes back to the program's own listener and matches nothing.
    QStringList ownTexts;
    QObject::connect(&kivo, &TMainKivo::textReceived, [&](const QString &ip, const QString &t) {
        if (ip == pcIp)
            ownTexts.append(t);
    });
    kivo.BroadcastUDPMessage(u"getting boxes"_s);
    ASSERT_TRUE(waitUntil([&] { return !ownTexts.isEmpty(); }));
    EXPECT_EQ(ownTexts, QStringList{u"getting boxes"_s});
    EXPECT_EQ(view.calls, 0);
    EXPECT_TRUE(ui.messages.isEmpty());
}
