/*
 * Drives the assembled program through one configuration transfer with the LAN monitor open. Two
 * loopback UDP sockets play the centrals Sala and Cozinha, and a TCP client plays Sala's side of
 * the transfer. The program is built with virtual pacers and a message box that always answers
 * Yes, its login timer is stopped, and its session database holds one central marked for sending.
 * The monitor's model is then read column by column to check the central filter, the detail pane,
 * pause, search, the capture file and clear. The global program folder and the messages are put
 * back at the end.
 */
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/monitor/MonitorTableModel.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/TestPaths.h"
#include "tests/support/VirtualPacer.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/MainWindowAssembly.h"
#include "ui/monitor/MonitorWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sala's MAC, which the central filter holds as item data; the database's central gets the same
// text so that findData can locate Sala's entry.
const QString SalaMac = u"00:00:00:00:00:05"_s;

// A discovery answer as a central writes it.
QByteArray discoveryAnswer(quint8 mac, const QByteArray &name)
{
    // Builds a zero-filled 43-byte datagram with a fixed first byte, the given byte at offset 7,
    // the name from offset 8 and the text V1.5 at offsets 34 to 37; names of up to 26 bytes fit
    // before offset 34.
    QByteArray b(43, '\0');
    b[0] = char(0x6F);
    b[7] = char(mac);
    b.replace(8, name.size(), name);
    b.replace(34, 4, "V1.5");
    return b;
}

// Reads one column's display text for every row the model currently shows, so that filter, pause
// and search are checked through what a view would see.
QStringList column(MonitorTableModel &model, int column)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, column).data().toString();
    return values;
}

} // namespace

// Ctrl+M opens the monitor over the assembled program; it follows a configuration sent to
// the central "Sala" on loopback while a second central, "Cozinha" (127.0.0.2), answers a
// discovery; filtered to Sala it shows that transfer both ways over UDP and TCP, the
// detail pane decodes a row, pause holds the table still, and the capture is saved.
TEST(MonitorWindowGui, FollowsATransferFiltersByCentralAndShowsTheDetail)
{
    // The global program folder is switched to the tests' program directory and the messages are
    // translated as at start-up; both are undone at the end, after the program is gone.
    const QString previousFolder = programFolder();
    setProgramFolder(TestPaths::programDir());
    TranslateMessages(0);
    QUdpSocket sala;
    ASSERT_TRUE(sala.bind(QHostAddress::LocalHost, 0));
    QUdpSocket cozinha;
    ASSERT_TRUE(cozinha.bind(QHostAddress(u"127.0.0.2"_s), 0));

    RunState state;
    state.settings.sistema = u"1"_s;
    VirtualPacer pagePacer;
    VirtualPacer workerPacer;
    AssemblyOptions options;
    options.lan = loopbackLan();
    // The program sends to centrals on Sala's port, so Sala's socket receives the transfer's
    // datagrams.
    options.lan.centralPort = sala.localPort();
    options.pacer = &pagePacer;
    options.workerPacer = &workerPacer;
    // Every question is answered Yes, so no dialog holds up the transfer.
    options.messageBox = [](const QString &, MessageIcon, MessageButtons, const QString &) {
        return MessageAnswer::Yes;
    };
    SoapClient client(std::make_shared<HttpSoapTransport>(std::make_shared<HttpClient>()));
    std::unique_ptr<MainProgram> program =
        assembleMainWindow(state, client, client, std::move(options));
    TMainEstrutura &window = program->window();
    // With the login timer stopped, the test rather than the timer decides which pages are shown.
    window.findChild<QTimer *>(u"TimerInicioLogin"_s)->stop();

    TBancoDados &db = program->session().newDatabase({});
    TCentral *c = db.addCentral();
    c->IP = u"127.0.0.1"_s;
    c->mac = SalaMac;
    c->nome = u"Sala"_s;
    c->indice = 5;
    c->enviar_configuracoes = true;
    TDispositivos *plug = db.addDevice(c);
    plug->tipo = 1;
    plug->mac = 10;
    TCargas *load = db.addLoad(plug);
    load->tipo = 1;
    load->set_acionamento = 1;

    // The window's application-wide Ctrl+M opens the monitor.
    QShortcut *key = nullptr;
    // The shortcut is found by its key sequence rather than by its name; if several match, the
    // last one is used.
    for (QShortcut *shortcut : window.findChildren<QShortcut *>())
        if (shortcut->key() == QKeySequence(u"Ctrl+M"_s))
            key = shortcut;
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->context(), Qt::ApplicationShortcut);
    ASSERT_EQ(program->monitorWindow(), nullptr);
    // Emitting activated runs the shortcut's action without a real key press or focus; the monitor
    // must not exist before this and must be visible after it.
    emit key->activated();
    MonitorWindow *monitor = program->monitorWindow();
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(monitor->isVisible());
    MonitorTableModel &model = monitor->model();

    const quint16 listener = program->kivo().listenerPort();
    cozinha.writeDatagram(discoveryAnswer(7, "Cozinha"), QHostAddress::LocalHost, listener);
    window.findChild<QPushButton *>(u"btnConclusaoEnviarConfiguracoes"_s)->click();
    // The send must produce exactly two datagrams at Sala; each evaluation of the condition drains
    // whatever has arrived, and the wait holds until the count is two.
    int datagrams = 0;
    ASSERT_TRUE(waitUntil([&] {
        while (sala.hasPendingDatagrams()) {
            sala.receiveDatagram();
            ++datagrams;
        }
        return datagrams == 2;
    }));
    QTcpSocket connection;
    // Acting as Sala, the test opens a TCP connection to the program's server and reads until the
    // transfer's closing message arrives.
    connection.connectToHost(QHostAddress::LocalHost, program->kivo().tcpServerPort());
    QByteArray received;
    ASSERT_TRUE(waitUntil([&] {
        received += connection.readAll();
        // The size 13 keeps the embedded NUL; built from the literal alone, the array would end at
        // the NUL and the check would never match.
        return received.endsWith(QByteArray("EXITCONFIG\0\r\n", 13));
    }));
    // Sala's reply; the wait then holds until the monitor has both Cozinha's discovery answer and
    // the EXITCONFIG message, and it prints the summaries if it fails.
    connection.write(QByteArray("OK\r\n"));
    ASSERT_TRUE(waitUntil([&] {
        return column(model, MonitorTableModel::Kind).contains(u"discovery-answer"_s) &&
               column(model, MonitorTableModel::Summary).join(u'\n').contains(u"EXITCONFIG"_s);
    })) << column(model, MonitorTableModel::Summary).join(u'\n').toStdString();

    const QString shots = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(shots);
    monitor->grab().save(shots + u"/monitor_transfer.png"_s);

    // Both centrals are offered; filtered to Sala, Cozinha's answer goes and the
    // transfer's datagrams and TCP messages stay, in both directions.
    QComboBox &central = monitor->centralFilter();
    // Sala's entry is at index 1 or later, which leaves index 0 for the entry used further down to
    // show every central again.
    ASSERT_GE(central.findData(SalaMac), 1);
    EXPECT_NE(central.itemText(central.findData(SalaMac)).indexOf(u"Sala"_s), -1);
    bool cozinhaOffered = false;
    for (int i = 0; i < central.count(); ++i)
        cozinhaOffered = cozinhaOffered || central.itemText(i).contains(u"Cozinha"_s);
    EXPECT_TRUE(cozinhaOffered);
    // Choosing Sala filters the model immediately, so the columns are read without a wait.
    central.setCurrentIndex(central.findData(SalaMac));
    EXPECT_FALSE(column(model, MonitorTableModel::Central).join(u'\n').contains(u"Cozinha"_s));
    const QStringList kinds = column(model, MonitorTableModel::Kind);
    EXPECT_TRUE(kinds.contains(u"connection-request"_s)) << kinds.join(u' ').toStdString();
    EXPECT_TRUE(column(model, MonitorTableModel::Direction).contains(MON_RECEBIDO));
    EXPECT_TRUE(column(model, MonitorTableModel::Direction).contains(MON_ENVIADO));

    // The detail pane: the connection request's decoding and bytes.
    const int request = int(kinds.indexOf(u"connection-request"_s));
    // Selecting a row fills the detail pane, which must name the row's kind and list its bytes in
    // hex.
    monitor->table().setCurrentIndex(model.index(request, 0));
    const QString detail = monitor->detail().toPlainText();
    EXPECT_TRUE(detail.contains(u"connection-request"_s)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(u"47 45 54 20 43 4f 4e 46"_s)) << detail.toStdString();
    monitor->grab().save(shots + u"/monitor_sala_detail.png"_s);

    // Paused, the table stands still; resumed, what came meanwhile is added.
    central.setCurrentIndex(0);
    // Index 0 has just been chosen again, so the Cozinha answer sent next is one the table would
    // show; pausing freezes the row count.
    monitor->pauseButton().click();
    const int rows = model.rowCount();
    cozinha.writeDatagram(discoveryAnswer(7, "Cozinha"), QHostAddress::LocalHost, listener);
    // While the table is paused, the new row appears only in the model's pending count; resuming
    // adds exactly that one row.
    ASSERT_TRUE(waitUntil([&] { return model.pending() > 0; }));
    EXPECT_EQ(model.rowCount(), rows);
    monitor->pauseButton().click();
    EXPECT_TRUE(waitUntil([&] { return model.rowCount() == rows + 1; }));

    // The search narrows to the text; the capture holds what is shown.
    monitor->search().setText(u"exitconfig"_s);
    // The lowercase search finds the single EXITCONFIG row, so the test relies on the search
    // ignoring case.
    EXPECT_EQ(model.rowCount(), 1);
    monitor->search().clear();
    QTemporaryDir captures;
    const QString file = captures.filePath(u"sala.pcapng"_s);
    // The saved file must start with the fixed four bytes the test compares against.
    ASSERT_TRUE(monitor->saveCapture(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.read(4), QByteArray("\x0A\x0D\x0D\x0A", 4));

    monitor->clearButton().click();
    EXPECT_EQ(model.rowCount(), 0);
    // Closed, the link no longer records.
    monitor->close();
    // Closing the window stops the process-wide link recording.
    EXPECT_FALSE(LanMonitor::process().recording());

    // The program is destroyed before the translated messages are cleared and the folder is
    // restored.
    program.reset();
    ClearMessages();
    setProgramFolder(previousFolder);
}
