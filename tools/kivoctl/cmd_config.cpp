/*
 * Implements "config send", which writes one central's configuration by replaying the conclusion
 * page's workflow. With --dry-run it instead records what would be sent, without touching the
 * network. Both paths build a ConfigurationTransfer and a ConclusionWorkflow over two
 * TransferRecorders, one for the page's messages and one for the worker's, and return their
 * entries joined. The message total for the progress bar comes from a separate dry run over a JSON
 * round-trip copy of the account, so planning never changes the database that is then sent or
 * counted. The result is printed as a JSON list of messages.
 */
#include "app/Clock.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/ProgramFolder.h"
#include "lan/CentralCommands.h"
#include "lan/CentralLink.h"
#include "lan/LanCentralLink.h"
#include "lan/Main_Form.h"
#include "lan/RfTableSender.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "lan/transfer/TransferRecorder.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/conclusion/ConclusionView.h"
#include "pages/conclusion/ConclusionWorkflow.h"
#include "tools/kivoctl/AccountDownload.h"
#include "tools/kivoctl/AccountJson.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/Progress.h"
#include "tools/kivoctl/TerminalInteraction.h"
#include "tools/kivoctl/TransferAccountJson.h"

#include <QElapsedTimer>

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

// Counts every message of the transfer on the progress reporter, passing it on to the
// wire when there is one.
class ProgressTransport final : public TransferTransport
{
public:
    // wire may be null, as in the dry run, where messages are only counted and go nowhere.
    ProgressTransport(ProgressReporter &progress, TransferTransport *wire = nullptr)
        : m_progress(progress), m_wire(wire)
    {}
    void send(const QString &ip, const TransferMessage &message) override
    {
        if (m_wire)
            m_wire->send(ip, message);
        m_progress.step();
    }

private:
    ProgressReporter &m_progress;
    TransferTransport *m_wire;
};

// Reads an optional millisecond option. Empty text gives fallback, while a non-number or a
// negative value throws with the option's name in the message.
int milliseconds(const CommandContext &context, const QString &name, int fallback)
{
    const QString text = context.option(name);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        throw CommandError(toStd(name + u" wants milliseconds"_s));
    return value;
}

// Each entry becomes an object with its transport, either its hex or its text, and the wait after
// it. Hex replaces text whenever the entry has any, so the two never appear together.
nlohmann::ordered_json commandList(const QList<TransferRecorder::Entry> &entries)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TransferRecorder::Entry &e : entries) {
        nlohmann::ordered_json item;
        item["transport"] = toStd(e.transport);
        if (e.hex.isEmpty())
            item["text"] = toStd(e.text);
        else
            item["hex"] = toStd(e.hex);
        item["wait_ms"] = e.waitAfter;
        list.push_back(item);
    }
    return list;
}

// Only the chosen central is marked to receive its configuration.
void markOnly(TBancoDados &db, TCentral *chosen)
{
    // Every other central in lcentrais gets enviar_configuracoes false, so the flag is true on
    // exactly one central when chosen is in the list.
    for (TCentral *central : db.lcentrais)
        central->enviar_configuracoes = central == chosen;
}

// A central link that sends nothing: every connection request is taken as granted and
// noted in the page's recorder.
class DryRunLink final : public CentralLink
{
public:
    explicit DryRunLink(TransferRecorder &page) : m_page(page) {}
    void findCentrals() override {}
    void sendCommand(const QString &, const QString &) override {}
    void sendDatagram(const QByteArray &, const QString &) override {}
    // Records the request on the page recorder instead of sending it, and keeps the central in
    // asked so that dryRun can start its worker afterwards. Returning true lets the workflow go on
    // as if the connection were granted.
    bool SolicitaConexao(TCentral *central) override
    {
        m_page.send(central->IP, TransferMessage::udp(CentralCommands::getConfigDataTcp()));
        asked.append(central);
        return true;
    }
    void SolicitaDesConexao(TCentral *) override {}
    void deactivateTcpServer() override {}
    bool Conectado() const override { return false; }
    bool substituicao() const override { return false; }
    void setSubstituicao(bool) override {}

    QList<TCentral *> asked;

private:
    TransferRecorder &m_page;
};

// The same workflow as the conclusion page, with nothing sent: the connection request is
// taken as answered at once and the worker runs to its end in this thread.
QList<TransferRecorder::Entry> dryRun(TBancoDados &db, const StartupSettings &settings,
                                      UserInteraction &ui, TransferTransport *counter = nullptr)
{
    // Both recorders are built on the same counter, so one progress count covers both the page's
    // and the worker's messages.
    TransferRecorder page(counter);
    TransferRecorder worker(counter);
    SystemClock systemTime;
    // With threaded false, every worker entry has been recorded by the time dryRun returns. The
    // worker recorder serves as both the transport and the pacer.
    ConfigurationTransfer transfer({.transport = worker,
                                    .pacer = worker,
                                    .ui = ui,
                                    .limit_channel_mvx = settings.limit_channel_mvx,
                                    .threaded = false},
                                   systemTime);

    DryRunLink link(page);
    NoConclusionView view;
    ConclusionWorkflow sendPage({ui, page, page, link, transfer}, view, {settings.sistema});
    sendPage.EnviarConfiguracoesClick(&db);
    // Only centrals whose request reached the link are started, in the order they were asked.
    // conectado is set by hand because DryRunLink never connects.
    for (TCentral *central : link.asked) {
        central->conectado = true;
        transfer.startWorker(central);
    }
    // Page entries come first and worker entries after them; they are not interleaved in send
    // order.
    return page.entries() + worker.entries();
}

// Answers every question as kivoctl does on a terminal, without printing it: the plan's
// dry run must take the same path as the run it plans.
class QuietInteraction final : public UserInteraction
{
public:
    MessageAnswer showMessage(const QString &, MessageIcon, MessageButtons buttons,
                              const QString &) override
    {
        // Ok-only and Ok/Cancel messages get Ok; every other button set gets Yes.
        return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel
                   ? MessageAnswer::Ok
                   : MessageAnswer::Yes;
    }
    void showWait(const QString &) override {}
    void closeWait() override {}
};

// What a transfer reads of the account, copied through the JSON of "kivoctl account dump".
std::unique_ptr<TBancoDados> transferCopy(const TBancoDados &db)
{
    // The round trip through the dump's JSON gives a separate database, so the planning run's
    // changes to flags and IP leave db untouched.
    return transferAccountFromJson(nlohmann::json::parse(accountToJson(db).dump()));
}

// How many messages the transfer of the chosen central sends: the length of a dry run
// over a copy of the account, so that the progress of the real one has its end.
int plannedMessages(std::unique_ptr<TBancoDados> copy, const QString &mac,
                    const StartupSettings &settings)
{
    // requireCentral looks the mac up in the copy, not in the caller's account.
    TCentral *central = &requireCentral(*copy, mac);
    markOnly(*copy, central);
    // A fixed address is set because the copy's IP may be empty, and DryRunLink records each
    // request under central->IP.
    central->IP = u"0.0.0.0"_s;
    QuietInteraction quiet;
    return static_cast<int>(dryRun(*copy, settings, quiet).size());
}

QList<TransferRecorder::Entry> liveRun(const CommandContext &context, Session &session,
                                       TCentral *central, const StartupSettings &settings,
                                       UserInteraction &ui)
{
    TBancoDados &db = *session.current_bancodados();
    SystemClock systemTime;
    // Opens the UDP listener. A failure to bind ends the command before anything is sent.
    TMainKivo kivo(lanEndpoints(context), ui, systemTime);
    if (!kivo.listenerOpen())
        throw CommandError(
            toStd(u"cannot listen on UDP port %1: %2"_s.arg(kivo.endpoints().listenPort)
                      .arg(kivo.listenerError())));

    // Without --ip, the address is found by discovery. Only an answer whose mac matches
    // case-insensitively fills central->IP, and the wait ends at the first such answer or after
    // --wait, which is 2000 ms by default.
    if (central->IP.isEmpty()) {
        QObject::connect(&kivo, &TMainKivo::centralAnswered,
                         [central](const QString &mac, const QString &ip) {
                             if (mac.compare(central->mac, Qt::CaseInsensitive) == 0)
                                 central->IP = ip;
                         });
        kivo.FindUDPMessage();
        runEventsFor(milliseconds(context, u"--wait"_s, 2000),
                     [central] { return !central->IP.isEmpty(); });
        if (central->IP.isEmpty())
            throw CommandError(toStd(u"central "_s + central->mac + u" did not answer"_s));
    }

    LanTransferTransport lanWire(kivo);
    // The total is planned on a copy, before EnviarConfiguracoesClick below starts changing db.
    ProgressReporter progress("config send",
                              plannedMessages(transferCopy(db), central->mac, settings));
    ProgressTransport wire(progress, &lanWire);
    EventLoopWaits pageWaits;
    SleepingPacer workerWaits;
    // Both recorders send through the same counted wire. The page recorder pauses with
    // EventLoopWaits and the worker recorder with SleepingPacer.
    TransferRecorder page(&wire, &pageWaits);
    TransferRecorder worker(&wire, &workerWaits);
    ConfigurationTransfer transfer({.transport = worker,
                                    .pacer = worker,
                                    .ui = ui,
                                    .limit_channel_mvx = settings.limit_channel_mvx},
                                   systemTime);
    NoRfTableSender noRfTables;
    LanCentralLink lan(kivo, session, transfer, noRfTables);
    bool finished = false;
    // finished is the only sign of completion, and both waits below poll it.
    QObject::connect(&transfer, &ConfigurationTransfer::workerFinished,
                     [&finished] { finished = true; });

    // The connection requests are noted in the list as they go out.
    class NotingLink final : public CentralLink
    {
    public:
        NotingLink(CentralLink &link, TransferRecorder &page, ProgressReporter &progress)
            : m_link(link), m_page(page), m_progress(progress)
        {}
        void findCentrals() override { m_link.findCentrals(); }
        void sendCommand(const QString &c, const QString &ip) override
        {
            m_link.sendCommand(c, ip);
        }
        void sendDatagram(const QByteArray &bytes, const QString &ip) override
        {
            m_link.sendDatagram(bytes, ip);
        }
        bool SolicitaConexao(TCentral *c) override
        {
            // Noting the request and counting one step matches the message DryRunLink records for
            // the same request, so the planned total lines up with the real count. The wrapped
            // link then makes the actual request.
            m_page.note(c->IP, TransferMessage::udp(CentralCommands::getConfigDataTcp()));
            m_progress.step();
            return m_link.SolicitaConexao(c);
        }
        void SolicitaDesConexao(TCentral *c) override { m_link.SolicitaDesConexao(c); }
        void deactivateTcpServer() override { m_link.deactivateTcpServer(); }
        bool Conectado() const override { return m_link.Conectado(); }
        bool substituicao() const override { return m_link.substituicao(); }
        void setSubstituicao(bool on) override { m_link.setSubstituicao(on); }

    private:
        CentralLink &m_link;
        TransferRecorder &m_page;
        ProgressReporter &m_progress;
    } noting(lan, page, progress);
    NoConclusionView view;
    ConclusionWorkflow sendPage({ui, page, page, noting, transfer}, view, {settings.sistema});
    QElapsedTimer clock;
    clock.start();
    sendPage.EnviarConfiguracoesClick(&db);
    // The first wait, --connect-wait with 10 s by default, ends once a worker is running or the
    // transfer has already finished. If neither happened, the central is reported as not
    // connected.
    runEventsFor(milliseconds(context, u"--connect-wait"_s, 10000),
                 [&] { return finished || transfer.runningWorkers() > 0; });
    if (!finished && transfer.runningWorkers() == 0)
        throw CommandError(toStd(u"central "_s + central->mac + u" did not connect"_s));
    // A full transfer takes a little over half a minute of fixed pauses.
    runEventsFor(10 * 60 * 1000, [&finished] { return finished; });
    progress.finish();
    // The measured time and the recorders' summed totalWait go to stderr, which keeps stdout for
    // the JSON.
    std::cerr << "config send: " << clock.elapsed() << " ms, nominal pauses "
              << page.totalWait() + worker.totalWait() << " ms\n";
    return page.entries() + worker.entries();
}

// Downloads one central and writes its configuration into it, or with --dry-run lists
// what would be sent; the dry run may also read the account from an account dump.
int configCommand(CommandContext &context)
{
    // args.value(0) is empty when no subcommand is given, which also ends in the usage error.
    if (context.args.value(0) != u"send"_s)
        throw CommandError("usage: config send (--user U --password P | --from DUMP --dry-run) "
                           "--central MAC [--dry-run] [--ip ADDR]");
    const QString mac = context.option(u"--central"_s);
    const QString from = context.option(u"--from"_s);
    const bool dry = context.flag(u"--dry-run"_s);
    if (mac.isEmpty())
        throw CommandError("config send needs --central");
    // An account dump can only be planned from, never sent to a central.
    if (!from.isEmpty() && !dry)
        throw CommandError("config send reads an account dump only with --dry-run");

    std::unique_ptr<DownloadedAccount> account;
    std::unique_ptr<TBancoDados> offline;
    StartupSettings settings;
    TBancoDados *db = nullptr;
    if (from.isEmpty()) {
        const QString user = context.option(u"--user"_s);
        // The presence of --password is checked with flag, separately from reading its value.
        if (user.isEmpty() || !context.flag(u"--password"_s))
            throw CommandError("config send needs --user and --password, or --from");
        account =
            DownloadedAccount::download(context, user, context.option(u"--password"_s), {mac});
        db = &account->database();
        settings = account->settings();
    } else {
        // Offline, the program folder is set first, so readStartupSettings and the message
        // language are taken from it.
        setProgramFolder(context.programDir);
        settings = readStartupSettings();
        TranslateMessages(settings.lang);
        offline = transferAccountFromFile(from);
        db = offline.get();
    }
    TCentral *central = &requireCentral(*db, mac);
    // markOnly and the --ip address apply to the database that will be sent. An empty --ip leaves
    // IP empty, which liveRun then resolves by discovery.
    markOnly(*db, central);
    central->IP = context.option(u"--ip"_s);
    TerminalInteraction ui;

    if (dry) {
        // Offline the central's address is unknown; any address stands for it.
        if (central->IP.isEmpty())
            central->IP = u"0.0.0.0"_s;
        // Offline, the plan's copy is read from the dump file a second time. Online, it is a JSON
        // copy of the downloaded account.
        auto copy = from.isEmpty() ? transferCopy(*db) : transferAccountFromFile(from);
        ProgressReporter progress("config send (dry run)",
                                  plannedMessages(std::move(copy), mac, settings));
        ProgressTransport counter(progress);
        // This run answers through TerminalInteraction, while planning used QuietInteraction.
        const auto entries = dryRun(*db, settings, ui, &counter);
        progress.finish();
        printJson(commandList(entries));
    } else {
        // account is set here because dry was false, which together with the check above means
        // from was empty.
        printJson(commandList(liveRun(context, account->session(), central, settings, ui)));
    }
    return 0;
}

} // namespace

KIVOCTL_COMMAND("config",
                "write a central's configuration: config send (--user U --password P | --from "
                "DUMP --dry-run) --central MAC [--dry-run] [--ip ADDR] [--wait MS] "
                "[--connect-wait MS]",
                configCommand);
