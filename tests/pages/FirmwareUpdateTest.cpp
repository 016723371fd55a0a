/*
 * Drives the firmware update of a central end to end against a started simulator. There are three
 * paths: the menu action (FirmwareUpdateWorkflow), the confirmation dialog (FirmwareDialogFlow)
 * and the batch over every outdated central (FirmwareBatch). SimulatorFirmwareCloud fetches offers
 * and RX tables from the simulator's service. RecordingFirmwareView keeps every call the dialog
 * makes, and QueuedRfTable keeps the queued RF table. The fixture plays the central by reading the
 * datagrams captured on link and emitting acknowledgement and verdict signals for them. A shared
 * VirtualPacer records the delays the senders ask for instead of waiting.
 */
#include "app/Messages.h"
#include "firmware/FirmwareCelora.h"
#include "firmware/FirmwareImage.h"
#include "firmware/RfTable.h"
#include "lan/RfTableSender.h"
#include "pages/firmware/FirmwareBatch.h"
#include "pages/firmware/FirmwareCloud.h"
#include "pages/firmware/FirmwareDialogFlow.h"
#include "pages/firmware/FirmwareUpdateView.h"
#include "pages/firmware/FirmwareUpdateWorkflow.h"
#include "tests/pages/PagesFixture.h"
#include "tests/support/EventLoopWaits.h"

using namespace Qt::StringLiterals;

namespace {

// The firmware service of the simulator, as the program's client reaches it.
class SimulatorFirmwareCloud final : public FirmwareCloud
{
public:
    // Holds both by reference, so the cloud must not outlive the simulator port or the interaction
    // object it was built over.
    SimulatorFirmwareCloud(hellowsdlPortType &rio, UserInteraction &ui) : m_rio(rio), m_ui(ui) {}
    // Counts each call in offers, then strips the dashes from the central's MAC before inverting
    // it. For example, "00-1A-2B-3C-4D-7A" becomes "001A2B3C4D7A". The offer is then asked of the
    // simulator through m_rio, with problems reported through m_ui.
    FirmwareOffer offer(const TCentral &central, int major, int minor) override
    {
        ++offers;
        return askFirmwareOffer(inverterMAC(QString(central.mac).remove(u'-')), minor, major, 2,
                                u"kivo"_s, m_rio, &m_ui);
    }
    // Fills tabela from the same service and returns whether the fetch succeeded.
    bool tabelaRX(QString &tabela) override { return GetTabelaRX(tabela, m_rio, &m_ui); }
    int offers = 0;

private:
    hellowsdlPortType &m_rio;
    UserInteraction &m_ui;
};

// Records what the dialog would show.
class RecordingFirmwareView final : public FirmwareUpdateView
{
public:
    // Appends rather than replaces, so a test can check the whole order of pages shown.
    void showPage(Page p) override { pages.append(p); }
    // The third argument is not kept. Tests treat position == maximum as the end of the transfer,
    // and the initial -1 values mean setProgress was never called.
    void setProgress(int position, int maximum, int) override
    {
        this->position = position;
        this->maximum = maximum;
    }
    // Every verdict is kept in call order, so both the one shown before the central answers and
    // the final one can be checked.
    void setVerdict(bool success) override { verdicts.append(success); }
    // Each second shown is appended, but only the latest close-button state is kept.
    void setCountdown(int seconds, bool closeEnabled) override
    {
        countdown.append(seconds);
        this->closeEnabled = closeEnabled;
    }
    // Counts calls, so a test can assert the dialog was closed exactly once.
    void closeDialog() override { ++closed; }

    QList<Page> pages;
    int position = -1;
    int maximum = -1;
    QList<bool> verdicts;
    QList<int> countdown;
    bool closeEnabled = false;
    int closed = 0;
};

class FirmwareUpdateTest : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // The message texts are replaced by short known strings so assertions can compare whole
        // message lists.
        LB_ATUALIZAR_FIRMWARE_BOX_OFFLINE = u"offline"_s;
        LB_ATUALIZAR_FIRMWARE_NAO_HA_ATUALIZACOES = u"no updates"_s;
        MSG_NECESSARIO_REENVIAR_CONFIGURACOES = u"send the configuration again"_s;
        // The cloud below dereferences the simulator's firmware port, so it can only be built
        // after the simulator has started. A fatal failure here stops SetUp before that
        // dereference.
        ASSERT_NO_FATAL_FAILURE(startSimulator());
        cloud = std::make_unique<SimulatorFirmwareCloud>(*firmware, ui);
        showroom()->ativo = true;
        showroom()->IP = u"10.0.0.7"_s;
    }

    // Answers every firmware line datagram sent so far with r, and the end with verdict.
    void answerCentral(int refuseLine, std::optional<int> verdict)
    {
        // m_answered survives between calls, so each captured datagram is answered exactly once,
        // even when this runs repeatedly inside a wait loop.
        while (m_answered < link.datagrams.size()) {
            const QByteArray d = link.datagrams.at(m_answered++).first;
            // Byte 3 is the low byte and byte 4 the high byte of the line number, because the
            // shift binds tighter than the OR. For example, bytes 0x03 and 0x01 give 0x0103, which
            // is 259.
            const int n = quint8(d.at(3)) | quint8(d.at(4)) << 8;
            // Datagrams whose byte 2 is 0x02 are answered as lines: acknowledgement 1 for the
            // refused line and 0 for every other. Any other datagram gets a verdict only when one
            // was given.
            if (d.at(2) == 0x02)
                emit link.firmwareAcknowledged(u"10.0.0.7"_s, n == refuseLine ? 1 : 0);
            else if (verdict)
                emit link.firmwareVerdict(u"10.0.0.7"_s, *verdict);
        }
    }

    // Drops the icons, so message lists compare as plain strings.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : ui.messages)
            texts << m.text;
        return texts;
    }

    // Held by pointer so a test that restarts the simulator with other options can build a new
    // cloud over it.
    std::unique_ptr<SimulatorFirmwareCloud> cloud;
    // Shared by the dialog flows and the batch. Its waits() record of requested delays is what the
    // paced test counts.
    VirtualPacer senderPacer;
    // The RF table queued for the central that connects next.
    struct QueuedRfTable final : RfTableSender
    {
        // Keeps only the last table queued.
        QByteArray table;
        void setTable(const QByteArray &message) override { table = message; }
        // Sends nothing, so the tests check only what was queued.
        void send(TCentral *, const QString &) override {}
    } rfTables;
    // Index into link.datagrams of the first datagram answerCentral has not yet answered.
    int m_answered = 0;
};

// The menu refuses an inactive central but still marks it as updated, queues the RF table, sends
// the dialog only when an update is still pending, and reports bad tables.
TEST_F(FirmwareUpdateTest, MenuRefusesAnInactiveCentralAndQueuesTheRfTable)
{
    FirmwareUpdateWorkflow workflow(services(), *cloud, rfTables);
    showroom()->ativo = false;
    EXPECT_FALSE(workflow.pmiAtualizarFirmwareClick(showroom()));
    EXPECT_EQ(messageTexts(), QStringList{u"offline"_s});
    // The refusal still sets firmware_atualizado, which is why the next click below takes the
    // "already updated" path.
    EXPECT_TRUE(showroom()->firmware_atualizado);
    EXPECT_TRUE(link.connectionRequests.isEmpty());

    // Active but already updated in this run: the RF table still goes, the dialog does not.
    ui.messages.clear();
    showroom()->ativo = true;
    EXPECT_FALSE(workflow.pmiAtualizarFirmwareClick(showroom()));
    EXPECT_EQ(messageTexts(), QStringList{u"no updates"_s});
    // When nothing is to be updated, the central's step and objetivo are both set to 999.
    EXPECT_EQ(showroom()->step, 999);
    EXPECT_EQ(showroom()->objetivo, 999);
    EXPECT_EQ(link.connectionRequests, QList<TCentral *>{showroom()});
    // The queued table is the conversion of the workflow's own RX table.
    EXPECT_EQ(rfTables.table, *rfTableMessage(workflow.tabelaRX()));

    showroom()->firmware_atualizado = false;
    // With the flag cleared, the click returns true, meaning the dialog is to open. rfTableSent
    // then puts step back to -1.
    EXPECT_TRUE(workflow.pmiAtualizarFirmwareClick(showroom()));
    FirmwareUpdateWorkflow::rfTableSent(showroom());
    EXPECT_EQ(showroom()->step, -1);

    // A table that cannot be converted ends the action with the error; a table that cannot
    // wait for the central's connection is told too.
    MSG_TABELA_RF_INVALIDA = u"Tabela RF inválida."_s;
    MSG_CONEXOES_CENTRAIS_RECUSADAS = u"Conexões recusadas."_s;
    ui.messages.clear();
    // "0A 1" cannot be converted, so the action ends with false and the invalid-table error.
    EXPECT_FALSE(workflow.processaTabelaRX(showroom(), u"0A 1"_s));
    link.canListen = false;
    // A convertible table still returns true when the link cannot listen, but the refusal is
    // reported as the second message.
    EXPECT_TRUE(workflow.processaTabelaRX(showroom(), u"0A 1B"_s));
    EXPECT_EQ(messageTexts(), (QStringList{u"Tabela RF inválida."_s, u"Conexões recusadas."_s}));
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Error);
}

TEST_F(FirmwareUpdateTest, PacedUpdateThroughTheDialogThenTheMenuSaysNoUpdates)
{
    RecordingFirmwareView view;
    {
        // Scoped so the flow is destroyed before firmware_atualizado is checked after the block.
        FirmwareDialogFlow flow(services(), *cloud, view, *showroom(), senderPacer);
        flow.SetTranslations();
        flow.btnSimClick();
        // Waits up to 10000 ms for the progress bar to reach its maximum.
        ASSERT_TRUE(
            waitUntil([&] { return view.maximum > 0 && view.position == view.maximum; }, 10000));
        // One datagram per line plus the end datagram. For example, a maximum of 120 gives 121
        // datagrams.
        ASSERT_TRUE(waitUntil([&] { return link.datagrams.size() == view.maximum + 1; }));
        // Paced (V1.50): 200 ms after every line, no acknowledgement wanted.
        EXPECT_EQ(senderPacer.waits().count(200), view.maximum);
        // The end datagram carries the line count, built here by firmwareEndDatagram from the
        // progress maximum.
        EXPECT_EQ(link.datagrams.last().first, firmwareEndDatagram(view.maximum));
        EXPECT_EQ(view.pages, (QList<FirmwareUpdateView::Page>{FirmwareUpdateView::Confirmation,
                                                               FirmwareUpdateView::Progress,
                                                               FirmwareUpdateView::Concluded}));
        // The central's verdict 0 is what turns the second verdict shown into success.
        emit link.firmwareVerdict(u"10.0.0.7"_s, 0);
        ASSERT_TRUE(waitUntil([&] { return view.verdicts.size() == 2; }));
        EXPECT_EQ(view.verdicts, (QList<bool>{false, true}));
        // The virtual pacer runs the countdown at once: 30 … 1, then 0 with the button on.
        EXPECT_EQ(view.countdown.size(), 1 + 30 + 1);
        EXPECT_EQ(view.countdown.at(1), 30);
        EXPECT_EQ(view.countdown.last(), 0);
        EXPECT_TRUE(view.closeEnabled);
        // Closing after a success asks the user to send the configuration again.
        flow.FormClose();
        EXPECT_EQ(messageTexts(), QStringList{u"send the configuration again"_s});
    }
    EXPECT_TRUE(showroom()->firmware_atualizado);

    // The image carried the central's reversed MAC.
    EXPECT_TRUE(link.datagrams.at(1).first.contains("7A4D3C2B1A00"));

    // A new workflow reads the flag the dialog set, so the menu now reports that there are no
    // updates.
    FirmwareUpdateWorkflow workflow(services(), *cloud, rfTables);
    ui.messages.clear();
    EXPECT_FALSE(workflow.pmiAtualizarFirmwareClick(showroom()));
    EXPECT_EQ(messageTexts(), QStringList{u"no updates"_s});
}

TEST_F(FirmwareUpdateTest, RefusedLineStopsTheTransferWithAFailure)
{
    // With this version, the transfer depends on each line's acknowledgement, which answerCentral
    // supplies inside the wait loop.
    showroom()->versao_firmware = u"V1.54"_s;
    RecordingFirmwareView view;
    FirmwareDialogFlow flow(services(), *cloud, view, *showroom(), senderPacer);
    flow.SetTranslations();
    flow.btnSimClick();
    ASSERT_TRUE(waitUntil(
        [&] {
            answerCentral(10, 0);
            return view.verdicts.size() == 2;
        },
        10000));
    EXPECT_EQ(view.verdicts.last(), false);
    EXPECT_EQ(link.datagrams.size(), 11); // lines 0 to 10, no end datagram
    // The progress bar is still filled to its maximum when the transfer fails.
    EXPECT_EQ(view.position, view.maximum);
    EXPECT_TRUE(view.closeEnabled);
    EXPECT_FALSE(showroom()->firmware_atualizado);
    flow.FormClose();
    // A failed update does not ask for the configuration to be sent again.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(FirmwareUpdateTest, ServiceErrorsStopWithoutClaimingNoUpdates)
{
    // The simulator restarts with its firmware request answering with a SOAP fault, so the cloud
    // must be rebuilt over the new port.
    ASSERT_NO_FATAL_FAILURE(startSimulator({u"getfirmware=soap-fault"_s}));
    cloud = std::make_unique<SimulatorFirmwareCloud>(*firmware, ui);
    RecordingFirmwareView view;
    FirmwareDialogFlow flow(services(), *cloud, view, *showroom(), senderPacer);
    flow.SetTranslations();
    flow.btnSimClick();
    // The service error closes the dialog once and shows a single error. Nothing is sent and the
    // central stays marked as not updated.
    EXPECT_EQ(view.closed, 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Error);
    EXPECT_TRUE(link.datagrams.isEmpty());
    EXPECT_FALSE(showroom()->firmware_atualizado);

    // An unreadable version stays on the confirmation page and sends nothing.
    MSG_VERSAO_FIRMWARE_INVALIDA = u"Versão de firmware inválida:"_s;
    // A version whose number cannot be read is rejected before any offer is asked. The message
    // gets the version appended in quotes.
    showroom()->versao_firmware = u"Vx.50"_s;
    flow.btnSimClick();
    EXPECT_EQ(view.pages, QList<FirmwareUpdateView::Page>{FirmwareUpdateView::Confirmation});
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.at(1).text, u"Versão de firmware inválida: 'Vx.50'"_s);
}

TEST_F(FirmwareUpdateTest, BatchStopsAtTheFirstFailureAndReports)
{
    // Two more active centrals, and one neither marked active nor given an IP, which
    // outdatedCentrals leaves out.
    TCentral *second = db.addCentral();
    second->mac = u"00-1A-2B-3C-4D-7B"_s;
    second->nome = u"Second"_s;
    second->versao_firmware = u"V1.55"_s;
    second->ativo = true;
    second->IP = u"10.0.0.8"_s;
    TCentral *third = db.addCentral();
    third->mac = u"00-1A-2B-3C-4D-7C"_s;
    third->nome = u"Third"_s;
    third->versao_firmware = u"V1.55"_s;
    third->ativo = true;
    third->IP = u"10.0.0.9"_s;
    TCentral *offline = db.addCentral();
    offline->mac = u"00-1A-2B-3C-4D-7D"_s;
    offline->versao_firmware = u"V1.00"_s;

    FirmwareBatch batch(services(), *cloud, senderPacer);
    const QList<TCentral *> outdated = batch.outdatedCentrals();
    ASSERT_EQ(outdated, (QList<TCentral *>{showroom(), second, third}));

    // The showroom (paced) succeeds; the second refuses a line; the third is not tried.
    int answered = 0;
    auto answer = [&] {
        while (answered < link.datagrams.size()) {
            const auto [d, ip] = link.datagrams.at(answered++);
            const int n = quint8(d.at(3)) | quint8(d.at(4)) << 8;
            if (d.at(2) == 0x02 && ip == u"10.0.0.8"_s)
                emit link.firmwareAcknowledged(ip, n == 3 ? 1 : 0);
            else if (d.at(2) == 0x03)
                emit link.firmwareVerdict(ip, 0);
        }
    };
    bool finished = false;
    // The batch reports completion only through the finished signal.
    QObject::connect(&batch, &FirmwareBatch::finished, [&] { finished = true; });
    batch.run(outdated);
    // Waits up to 20000 ms, answering new datagrams on each poll.
    ASSERT_TRUE(waitUntil(
        [&] {
            answer();
            return finished;
        },
        20000));
    const auto &o = batch.outcomes();
    ASSERT_EQ(o.size(), 3);
    EXPECT_EQ(o.at(0).result, FirmwareBatch::Updated);
    EXPECT_EQ(o.at(1).result, FirmwareBatch::Failed);
    // The failure reason names the refused line number.
    EXPECT_EQ(o.at(1).reason, u"the central refused line 3"_s);
    EXPECT_EQ(o.at(2).result, FirmwareBatch::Skipped);
    EXPECT_TRUE(showroom()->firmware_atualizado);
    EXPECT_FALSE(second->firmware_atualizado);
    EXPECT_EQ(o.at(1).cause, FirmwareBatch::TransferFailed);
    // Only the failed central gets TransferFailed. The ones after it are NotTried.
    EXPECT_EQ(o.at(2).cause, FirmwareBatch::NotTried);

    // The report speaks the message table's words.
    LB_CONCLUSAO_ATUALIZAR_FIRMWARE_SUCESSO = u"Atualizada."_s;
    LB_CONCLUSAO_ATUALIZAR_FIRMWARE_ERRO = u"Falhou."_s;
    MSG_FIRMWARE_NAO_TENTADO = u"Não tentada."_s;
    MSG_NENHUMA_CENTRAL_DESATUALIZADA = u"Nenhuma desatualizada."_s;
    // One line per outcome, written as "name (MAC): text" and joined by newlines with no trailing
    // newline.
    EXPECT_EQ(FirmwareBatch::report(o), u"Showroom Kivo (00-1A-2B-3C-4D-7A): Atualizada.\n"
                                        u"Second (00-1A-2B-3C-4D-7B): Falhou.\n"_s +
                                            third->nome + u" (00-1A-2B-3C-4D-7C): Não tentada."_s);
    // An empty outcome list gives the single "none outdated" message instead.
    EXPECT_EQ(FirmwareBatch::report({}), u"Nenhuma desatualizada."_s);
}

} // namespace
