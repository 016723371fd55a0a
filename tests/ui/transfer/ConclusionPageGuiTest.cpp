/*
 * Drives the assembled main window against a loopback central to check how the conclusion page
 * sends a configuration. A UDP socket stands in for the central and collects the datagrams the
 * page sends. A TCP socket then connects to the program's server as the central connecting back,
 * and reads the configuration stream. Message boxes are answered by a lambda that records them.
 * Two pacers record the page's waits and the worker's waits separately.
 */
#include "app/Messages.h"
#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "tests/support/VirtualPacer.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/MainWindowAssembly.h"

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

namespace {} // namespace

// The real window: "ENVIAR CONFIGURAÇÕES" asks, sends the load types and the connection
// request to a central on loopback, and when that central connects its worker writes the
// configuration over TCP while the page's status label follows it. The button stays
// disabled until the transfer has ended.
TEST(ConclusionPageGui, SendsTheMarkedCentralItsConfiguration)
{
    // Each message text is set to its own key, so the assertions compare stable keys such as
    // MSG_DESEJA_ENVIAR_CONFIG rather than translated wording.
    for (const MessageEntry &entry : messageTable())
        *entry.text = QString::fromLatin1(entry.key);
    QUdpSocket central;
    ASSERT_TRUE(central.bind(QHostAddress::LocalHost, 0));

    RunState state;
    state.settings.sistema = u"1"_s;
    VirtualPacer pagePacer;
    VirtualPacer workerPacer;
    QStringList boxes;
    AssemblyOptions options;
    options.lan = loopbackLan();
    options.lan.centralPort = central.localPort();
    options.pacer = &pagePacer;
    options.workerPacer = &workerPacer;
    // The stub records each box as "text|caption" and answers Yes, so the send confirmation goes
    // ahead without a dialog.
    options.messageBox = [&boxes](const QString &text, MessageIcon, MessageButtons,
                                  const QString &caption) {
        boxes.append(text + u'|' + caption);
        return MessageAnswer::Yes;
    };
    // The web services are never called here.
    SoapClient client(std::make_shared<HttpSoapTransport>(std::make_shared<HttpClient>()));
    const std::unique_ptr<MainProgram> program =
        assembleMainWindow(state, client, client, std::move(options));
    TMainEstrutura &window = program->window();
    // Stopped so this timer does not fire while the test runs.
    window.findChild<QTimer *>(u"TimerInicioLogin"_s)->stop();

    TBancoDados &db = program->session().newDatabase({});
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

    auto *send = window.findChild<QPushButton *>(u"btnConclusaoEnviarConfiguracoes"_s);
    send->click();
    EXPECT_EQ(boxes, QStringList{u"MSG_DESEJA_ENVIAR_CONFIG|MSG_NOME_SYS_CELORA"_s})
        << boxes.join(u"; "_s).toStdString();
    QStringList datagrams;
    // Each poll drains every pending datagram, and the wait ends once exactly two have arrived.
    ASSERT_TRUE(waitUntil([&] {
        while (central.hasPendingDatagrams())
            datagrams.append(QString::fromLatin1(central.receiveDatagram().data()));
        return datagrams.size() == 2;
    }));
    EXPECT_EQ(datagrams, (QStringList{u"CENTRAL%5 SEND ID%1 MAC%10 CHAN%1 = %251"_s,
                                      u"GET CONFIG DATA TCP"_s}));
    // The expected list fixes both the order and the length of the page's two pauses.
    EXPECT_EQ(pagePacer.waits(), (QList<int>{500, 2000}));
    auto *status = window.findChild<QLabel *>(u"TextEnvioGeral"_s);
    EXPECT_EQ(status->text(), u"LB_AGUARDANDO_CONEXAO"_s);
    // No second start while the central is awaited or written.
    EXPECT_FALSE(send->isEnabled());

    // The central connects back from its address.
    QTcpSocket connection;
    // This connection plays the central: the program writes the configuration to whatever connects
    // to its TCP server port.
    connection.connectToHost(QHostAddress::LocalHost, program->kivo().tcpServerPort());
    QByteArray received;
    ASSERT_TRUE(waitUntil([&] {
        received += connection.readAll();
        // The explicit length keeps the embedded NUL: "EXITCONFIG" is 10 bytes, plus NUL, CR and
        // LF makes 13. The same counting gives 22 and 39 below.
        return received.endsWith(QByteArray("EXITCONFIG\0\r\n", 13));
    })) << received.toStdString();
    EXPECT_TRUE(received.startsWith(QByteArray("DELETE OUTPUTCONFIG\0\r\n", 22)));
    EXPECT_TRUE(received.contains(QByteArray("CONFIG OUTPUT: MAC%10 ID%1 QTDCHAN%1\0\r\n", 39)));
    EXPECT_TRUE(waitUntil([&] { return c->objetivo == -1; }));
    EXPECT_EQ(status->text(), u"LB_CONCLUIDO"_s);
    EXPECT_TRUE(waitUntil([&] { return send->isEnabled(); }));
    // The sum of all waits the worker made on its pacer during the transfer.
    EXPECT_EQ(workerPacer.total(), 31500 + 200);
    // Called only after the last check, so the key texts set at the start hold for every assertion
    // above.
    ClearMessages();
}
