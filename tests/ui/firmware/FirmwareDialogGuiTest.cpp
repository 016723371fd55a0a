/*
 * GUI tests of the firmware update dialog. The first runs TfrmUpdateFirmware over a real
 * LanCentralLink against a CentralSimulator on a loopback address and checks the pages, labels,
 * the image file the simulator wrote and the closing message. The second uses a
 * RecordingCentralLink and a GatePacer that holds the sending thread between lines, so Escape can
 * be pressed mid-transfer. NoWorkers, NoSync and ShortImageCloud stand in for workers, cloud sync
 * and the firmware source.
 */
#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/RunState.h"
#include "firmware/FirmwareCelora.h"
#include "lan/LanCentralLink.h"
#include "lan/Main_Form.h"
#include "lan/RfTableSender.h"
#include "lan/transfer/TransferWorkers.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "model/SyncService.h"
#include "pages/firmware/FirmwareCloud.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LoopbackEndpoints.h"
#include "tests/support/RecordingCentralLink.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/TestPaths.h"
#include "tests/support/VirtualPacer.h"
#include "tools/centralsim/CentralSimulator.h"
#include "tools/cloudsim/SeedData.h"
#include "ui/pages/TfrmUpdateFirmware.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

// The computer's clock, for the link objects whose clock messages no test reads.
const SystemClock kSystemClock{};

namespace {

// An address in the loopback range, used as both the central's IP and the simulator's bind
// address.
const QString CentralIp = u"127.0.0.3"_s;

struct NoWorkers : TransferWorkers
{
    // No worker thread is started for any central.
    void startWorker(TCentral *) override {}
};

struct NoSync : SyncService
{
    // Every call returns 0 and the user's name, password and id are empty or zero.
    int call(const QString &, const QVariantList &) override { return 0; }
    QString Nome_Usuario() const override { return {}; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 0; }
};

// Offers the cloud simulator's image of 30 lines, prepared for the central.
struct ShortImageCloud : FirmwareCloud
{
    // The lines after CreateFirmwareCelora prepared them, kept so the test can compare them with
    // the file the simulator writes.
    QStringList prepared;
    FirmwareOffer offer(const TCentral &central, int, int) override
    {
        QStringList lines;
        Split(u'\n', cloudsim::makeSRecordImage(30), lines);
        FirmwareOffer o;
        // The MAC with its dashes removed, e.g. "001A2B3C4D5E", goes through inverterMAC; if
        // preparation fails, the offer keeps its default kind.
        if (CreateFirmwareCelora(inverterMAC(QString(central.mac).remove(u'-')), lines)) {
            o.kind = FirmwareOffer::Image;
            o.image = prepared = lines;
        }
        return o;
    }
    // No RX table is offered.
    bool tabelaRX(QString &) override { return false; }
};

// The sender's pauses, each let through only when the test allows one more.
class GatePacer final : public Pacer
{
public:
    // The duration is ignored: the calling thread blocks until at least one pause is allowed, then
    // uses one up.
    void wait(int) override
    {
        std::unique_lock lock(m_mutex);
        m_open.wait(lock, [this] { return m_allowed > 0; });
        --m_allowed;
    }
    // The count is raised under the lock and waiters are woken after it is released.
    void allow(int pauses)
    {
        {
            std::lock_guard lock(m_mutex);
            m_allowed += pauses;
        }
        m_open.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_open;
    int m_allowed = 0;
};

void screenshot(QWidget *w, const QString &name)
{
    const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(folder);
    // Saved as firmware-<name>.png in the build's screenshots folder.
    EXPECT_TRUE(w->grab().save(folder + u"/firmware-"_s + name + u".png"_s));
}

// The update dialog over the real LAN link, against one simulated central (V1.50, so
// paced) on loopback that writes the image it reassembled.
TEST(FirmwareDialogGui, PacedUpdateAgainstTheSimulatedCentral)
{
    // The message texts the checks below compare against.
    LB_CONCLUSAO_ATUALIZAR_FIRMWARE_SUCESSO = u"Firmware atualizado com sucesso!"_s;
    LB_CONCLUSAO_AGUARDE_TEMPO_SUCESSO =
        u"Aguarde 30 segundos, desligue a central e ligue-a novamente."_s;
    QTemporaryDir out;
    RecordingUserInteraction ui;
    Session session;
    TBancoDados &db = session.newDatabase({2, 0});
    TCentral *central = db.addCentral();
    central->mac = u"00-1A-2B-3C-4D-5E"_s;
    central->nome = u"Sala"_s;
    central->versao_firmware = u"V1.50"_s;
    central->ativo = true;
    central->IP = CentralIp;

    // A port free on the central's address, so the simulated central can listen there.
    const LanEndpoints e = loopbackEndpoints(freePort(QHostAddress(CentralIp)), CentralIp);
    TMainKivo kivo(e, ui, kSystemClock);
    NoWorkers workers;
    NoRfTableSender noRfTables;
    LanCentralLink link(kivo, session, workers, noRfTables);
    SimulatorOptions options;
    // One simulated central with the same MAC, version V1.50 and address as the database entry.
    options.centrals = {{parseMac(central->mac), u"Sala"_s, u"V1.50"_s, QHostAddress(CentralIp)}};
    options.broadcastListen.reset();
    options.centralPort = e.centralPort;
    options.programPort = kivo.listenerPort();
    // The simulator writes the reassembled image here; the test reads it back below.
    options.firmwareOut = out.path();
    CentralSimulator simulator(options, nullptr);
    QString error;
    // Without a running simulator nothing below can pass, so the test stops with its error text.
    ASSERT_TRUE(simulator.start(&error)) << error.toStdString();

    RunState state;
    NoSync sync;
    VirtualPacer pacer;
    ShortImageCloud cloud;
    PageServices services{session, link, ui, pacer, state, sync, {}};
    // The same virtual pacer serves the page services and the sender.
    TfrmUpdateFirmware dialog(services, cloud, *central, pacer);
    dialog.show();
    ASSERT_TRUE(waitUntil([&] { return dialog.isVisible(); }));
    screenshot(&dialog, u"1-confirmation"_s);

    // Confirms the update, starting the transfer.
    dialog.btnSim->click();
    // The virtual pacer lets the lines go at once: the progress page is taken as it opens.
    EXPECT_EQ(dialog.pgcBody->currentIndex(), 1);
    screenshot(&dialog, u"2-progress"_s);

    // Page 2 is the conclusion page.
    ASSERT_TRUE(waitUntil([&] { return dialog.pgcBody->currentIndex() == 2; }));
    // The central's verdict follows the end of the image.
    ASSERT_TRUE(waitUntil([&] { return dialog.flow().firmwareFinal(); }));
    EXPECT_EQ(dialog.lblInformacaoTopConclusao->text(), LB_CONCLUSAO_ATUALIZAR_FIRMWARE_SUCESSO);
    EXPECT_TRUE(dialog.lblTempoRestante->isVisible());
    // The virtual pacer ran the countdown at once.
    EXPECT_EQ(dialog.lblTempoRestante->text(), u"0"_s);
    EXPECT_TRUE(dialog.btnFechar->isEnabled());
    EXPECT_EQ(dialog.lblPorcentagem->text(), u"100"_s);
    screenshot(&dialog, u"3-concluded"_s);
    EXPECT_TRUE(central->firmware_atualizado);

    // The image file is named after the MAC without dashes.
    QFile image(out.filePath(u"001A2B3C4D5E.srec"_s));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    // Each prepared line followed by a newline, as Latin-1 bytes.
    EXPECT_EQ(image.readAll(), (cloud.prepared.join(u'\n') + u'\n').toLatin1());

    dialog.btnFechar->click();
    // Closing must show exactly one message, asking for the settings to be sent again.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, MSG_NECESSARIO_REENVIAR_CONFIGURACOES);
    ClearMessages();
}

// Esc in the middle of the image asks first: staying lets the lines go on, leaving stops
// them before the next line and sends no end of image.
TEST(FirmwareDialogGui, EscapeDuringTheTransferAsksBeforeStopping)
{
    MSG_PROCESSO_EM_ANDAMENTO = u"Há um processo em andamento."_s;
    RecordingUserInteraction ui;
    Session session;
    TBancoDados &db = session.newDatabase({2, 0});
    TCentral *central = db.addCentral();
    central->mac = u"00-1A-2B-3C-4D-5E"_s;
    central->versao_firmware = u"V1.50"_s;
    central->ativo = true;
    central->IP = CentralIp;
    RecordingCentralLink link;
    RunState state;
    NoSync sync;
    VirtualPacer pacer;
    GatePacer senderPacer;
    ShortImageCloud cloud;
    PageServices services{session, link, ui, pacer, state, sync, {}};
    // The GatePacer paces only the sender; everything else uses the virtual pacer.
    auto dialog = std::make_unique<TfrmUpdateFirmware>(services, cloud, *central, senderPacer);
    // Whatever happens below, the sender is let go before the dialog waits for it.
    struct OpenAtEnd
    {
        GatePacer &gate;
        // 1 << 20 pauses is far more than any image needs. openAtEnd is declared after dialog, so
        // it is destroyed first and opens the gate before the dialog is torn down, even after a
        // failed ASSERT.
        ~OpenAtEnd() { gate.allow(1 << 20); }
    } openAtEnd{senderPacer};
    dialog->show();
    dialog->btnSim->click();
    // The first line is out and the sender now waits at its first pause.
    ASSERT_TRUE(waitUntil([&] { return link.datagrams.size() == 1; }));

    const auto escape = [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &key);
    };
    // "No" to the question keeps the transfer going.
    ui.setNextAnswer(MessageAnswer::No);
    escape();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, MSG_PROCESSO_EM_ANDAMENTO);
    EXPECT_EQ(ui.messages.at(0).buttons, MessageButtons::YesNo);
    EXPECT_TRUE(dialog->isVisible());
    // One more pause lets exactly one more line through.
    senderPacer.allow(1);
    EXPECT_TRUE(waitUntil([&] { return link.datagrams.size() == 2; }));

    ui.setNextAnswer(MessageAnswer::Yes);
    escape();
    // "Yes" closes the dialog at once.
    EXPECT_FALSE(dialog->isVisible());
    // Lets the sender leave its wait so the dialog can be destroyed.
    senderPacer.allow(1000);
    dialog.reset();
    QCoreApplication::processEvents();
    // Still two datagrams: no further line and no end of image after leaving.
    EXPECT_EQ(link.datagrams.size(), 2);
    // Two questions recorded, one for each Escape.
    EXPECT_EQ(ui.messages.size(), 2);
    ClearMessages();
}

} // namespace
