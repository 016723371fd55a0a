#include "app/Messages.h"
#include "app/RunState.h"
#include "lan/MainWindowLan.h"
#include "lan/Main_Form.h"
#include "lan/transfer/ConfigurationTransferLink.h"
#include "model/EstruturaDeDados.h"
#include "tests/support/VirtualPacer.h"
#include "ui/main/ConclusionPageHook.h"
#include "ui/main/TMainEstrutura.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

// The real window: "ENVIAR CONFIGURAÇÕES" asks, sends the load types and the connection
// request to a central on loopback, and when that central connects its worker writes the
// configuration over TCP while the page's status label follows it.
TEST(ConclusionPageGui, SendsTheMarkedCentralItsConfiguration)
{
    for (const MessageEntry &entry : messageTable())
        *entry.text = QString::fromLatin1(entry.key);
    QUdpSocket central;
    ASSERT_TRUE(central.bind(QHostAddress::LocalHost, 0));

    RunState state;
    state.settings.sistema = u"1"_s;
    VirtualPacer pagePacer;
    VirtualPacer workerPacer;
    QStringList boxes;
    MainWindowServices services;
    services.state = &state;
    services.pacer = &pagePacer;
    services.messageBox = [&boxes](const QString &text, MessageIcon, MessageButtons,
                                   const QString &caption) {
        boxes.append(text + u'|' + caption);
        return MessageAnswer::Yes;
    };
    TMainEstrutura window(services);
    window.findChild<QTimer *>(u"TimerInicioLogin"_s)->stop();

    LanEndpoints endpoints;
    endpoints.centralPort = central.localPort();
    endpoints.listenAddress = QHostAddress::LocalHost;
    endpoints.listenPort = 0;
    endpoints.tcpAddress = QHostAddress::LocalHost;
    endpoints.tcpPort = 0;
    TMainKivo kivo(endpoints, window);
    MainWindowLan lan(kivo);
    TBancoDados db;
    TCentral *c = db.addCentral();
    c->IP = u"127.0.0.1"_s;
    c->indice = 5;
    c->enviar_configuracoes = true;
    TDispositivos *plug = db.addDevice(c);
    plug->tipo = 1;
    plug->mac = 10;
    TCargas *load = db.addLoad(plug);
    load->tipo = 1;
    load->set_acionamento = 1;
    lan.current_bancodados = &db;
    window.current_bancodados = &db;
    TDispositivos *pending = nullptr;
    auto link = connectConclusionPage(window, state, pagePacer, kivo, lan, &pending, &workerPacer);

    window.findChild<QPushButton *>(u"btnConclusaoEnviarConfiguracoes"_s)->click();
    EXPECT_EQ(boxes, QStringList{u"MSG_DESEJA_ENVIAR_CONFIG|MSG_NOME_SYS_CELORA"_s})
        << boxes.join(u"; "_s).toStdString();
    QStringList datagrams;
    ASSERT_TRUE(waitUntil([&] {
        while (central.hasPendingDatagrams())
            datagrams.append(QString::fromLatin1(central.receiveDatagram().data()));
        return datagrams.size() == 2;
    }));
    EXPECT_EQ(datagrams, (QStringList{u"CENTRAL%5 SEND ID%1 MAC%10 CHAN%1 = %251"_s,
                                      u"GET CONFIG DATA TCP"_s}));
    EXPECT_EQ(pagePacer.waits(), (QList<int>{500, 2000}));
    auto *status = window.findChild<QLabel *>(u"TextEnvioGeral"_s);
    EXPECT_EQ(status->text(), u"LB_AGUARDANDO_CONEXAO"_s);

    // The central connects back from its address.
    QTcpSocket connection;
    connection.connectToHost(QHostAddress::LocalHost, kivo.tcpServerPort());
    QByteArray received;
    ASSERT_TRUE(waitUntil([&] {
        received += connection.readAll();
        return received.endsWith(QByteArray("EXITCONFIG\0\r\n", 13));
    })) << received.toStdString();
    EXPECT_TRUE(received.startsWith(QByteArray("DELETE OUTPUTCONFIG\0\r\n", 22)));
    EXPECT_TRUE(received.contains(QByteArray("CONFIG OUTPUT: MAC%10 ID%1 QTDCHAN%1\0\r\n", 39)));
    EXPECT_TRUE(waitUntil([&] { return c->objetivo == -1; }));
    EXPECT_EQ(status->text(), u"LB_CONCLUIDO"_s);
    EXPECT_EQ(workerPacer.total(), 31500 + 200);
    link.reset();
    ClearMessages();
}
