/*
 * Checks the central download against a simulated cloud service: each test logs in as the demo
 * user, runs one of the downloads' make methods on the first central, then checks the tables it
 * filled, the service operations it called and the trace lines it wrote. The fixture notes how
 * many operations the login made, so counts cover only the download. It also clears the traces so
 * each test sees only download lines. Faults added to the simulator show how a failing call ends a
 * download. Runs with one and with eight connections compare serial and concurrent fetching.
 */
#include "LoginFixture.h"

#include "app/Messages.h"
#include "model/EstruturaDeDados.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class CentralDownloadTest : public LoginFixture
{
protected:
    // Logs in, takes the first central of the current database and looks up the session user's
    // local id for it; the demo seed must give 1, or every test stops here.
    void SetUp() override
    {
        LoginFixture::SetUp();
        ASSERT_EQ(login(u"demo"_s, u"demo1234"_s), LoginResult::LoggedIn);
        db = account->current_bancodados();
        casa = db->lcentrais[0];
        ucl = userCentralLocalId(*casa, session.Id_Usuario);
        ASSERT_EQ(ucl, 1);
        // Taken after the login so downloadOperations drops the login's own calls; the traces are
        // cleared for the same reason.
        loginCalls = operations().size();
        traces.clear();
    }

    // The account service operations since the login.
    QStringList downloadOperations() const { return operations().mid(loginCalls); }

    // Casts the qsizetype count to int so it compares against plain int literals in EXPECT_EQ.
    static int count(const QStringList &list, const QString &item) { return int(list.count(item)); }

    TBancoDados *db = nullptr;
    TCentral *casa = nullptr;
    int ucl = 0;
    qsizetype loginCalls = 0;
};

// Loads hang under devices, so they are summed over all of them: in the demo seed the 7 devices
// give 11 loads in total.
int loadCount(const TCentral &central)
{
    int loads = 0;
    for (const TDispositivos *device : central.ldispositivos)
        loads += device->lcargas.Count();
    return loads;
}

} // namespace

TEST_F(CentralDownloadTest, MakeCentralFetchesWhatTheTransferNeeds)
{
    // One call after the other, so that the calls come in the reading's order.
    account->downloads().setConnections(1);
    ASSERT_TRUE(account->downloads().makeCentral(ucl, casa));

    ASSERT_EQ(casa->ldispositivos.Count(), 7);
    EXPECT_EQ(loadCount(*casa), 11);
    int monitoring = 0;
    for (const TDispositivos *device : casa->ldispositivos) {
        monitoring += device->lcargasMonitoramento.Count();
        EXPECT_EQ(device->central_pai, casa);
    }
    EXPECT_EQ(monitoring, 3);
    ASSERT_EQ(casa->liavs.Count(), 1);
    ASSERT_EQ(casa->liavs[0]->liavscanais.Count(), 2);
    EXPECT_EQ(casa->liavs[0]->liavscanais[0]->liavsirs.Count() +
                  casa->liavs[0]->liavscanais[1]->liavsirs.Count(),
              6);
    ASSERT_EQ(casa->lkeypads.Count(), 2);
    EXPECT_EQ(casa->lkeypads[0]->lkeypadkeys.Count(), 4);
    EXPECT_TRUE(casa->lkeypads[0]->lsenhakeys.isEmpty());
    EXPECT_EQ(casa->lkeypads[1]->tipo, 12);
    EXPECT_EQ(casa->lkeypads[1]->lsenhakeys.Count(), 2);
    EXPECT_FALSE(casa->lcenas.isEmpty());
    // User scenes land on the database, not on the central, so they are counted there.
    EXPECT_EQ(db->lcenastemp.Count(), 4);
    EXPECT_TRUE(casa->lcameras.isEmpty());

    // Per device its loads, then right after them its monitoring channels.
    const QStringList ops = downloadOperations();
    // The first device's loads and monitoring channels come right after the device table, before
    // any other device's.
    EXPECT_EQ(ops.first(), u"get_tabela_dispositivos"_s);
    EXPECT_EQ(ops.at(1), u"get_tabela_cargas"_s);
    EXPECT_EQ(ops.at(2), u"get_tabela_cargas_monitoramento"_s);
    // One loads call and one monitoring call per device, so 7 each for the 7 devices.
    EXPECT_EQ(count(ops, u"get_tabela_cargas"_s), 7);
    EXPECT_EQ(count(ops, u"get_tabela_cargas_monitoramento"_s), 7);
    // One steps call per scene, whatever the number of scenes.
    EXPECT_EQ(count(ops, u"get_tabela_cenas_cargas_blocos"_s), casa->lcenas.Count());
    EXPECT_EQ(count(ops, u"get_tabela_iat_senhas"_s), 1);
    // The security table is read only by the opening download (makeCentralLogin), not here.
    EXPECT_EQ(count(ops, u"get_tabela_seguranca_new"_s), 0);
    // The parameter is compared as the JSON string "5", so the log must hold it in text form.
    EXPECT_EQ(callsOf(u"get_tabela_cenas_por_usuario"_s).at(0)["user_id"], "5");
    // Every makeCentral trace line carries the "make get" prefix, which sets it apart from the
    // opening download's lines and the "back" lines.
    for (const QString &line : std::as_const(traces))
        EXPECT_TRUE(line.startsWith(u"make get"_s)) << line.toStdString();
    EXPECT_EQ(traces.mid(0, 4), (QStringList{u"make getting devices"_s, u"make get devices"_s,
                                             u"make getting loads"_s, u"make get loads"_s}));
    // The keypad password table is read last.
    EXPECT_EQ(traces.last(), u"make get password"_s);

    // A second run reloads every table instead of appending.
    ASSERT_TRUE(account->downloads().makeCentral(ucl, casa));
    EXPECT_EQ(casa->ldispositivos.Count(), 7);
    EXPECT_EQ(loadCount(*casa), 11);
    EXPECT_EQ(db->lcenastemp.Count(), 4);
    EXPECT_EQ(casa->liavs[0]->liavscanais.Count(), 2);
}

// The central is renamed and marked modified so that the opening download must upload it before
// fetching anything.
TEST_F(CentralDownloadTest, MakeCentralLoginUploadsTheCurrentCentralThenFetchesThePages)
{
    casa->nome = u"Casa Renomeada"_s;
    casa->modificado = true;
    account->downloads().setConnections(1);
    ASSERT_TRUE(account->downloads().makeCentralLogin(ucl, casa, casa));

    const QStringList ops = downloadOperations();
    ASSERT_FALSE(ops.isEmpty());
    EXPECT_EQ(ops.first(), u"sync_central"_s);
    // The upload carries the edited name, so the local changes reach the service.
    EXPECT_EQ(callsOf(u"sync_central"_s).at(0)["nome"], "Casa Renomeada");
    EXPECT_EQ(traces.mid(0, 4),
              (QStringList{u"before sync current_box"_s, u"after sync current_box"_s,
                           u"getting devices"_s, u"get devices"_s}));
    // The opening download skips monitoring channels, keypad passwords and scheduling, and ends
    // with the security table.
    EXPECT_EQ(count(ops, u"get_tabela_cargas_monitoramento"_s), 0);
    EXPECT_EQ(count(ops, u"get_tabela_iat_senhas"_s), 0);
    EXPECT_EQ(count(ops, u"get_tabela_cenas_agendamento"_s), 0);
    EXPECT_EQ(ops.last(), u"get_tabela_seguranca_new"_s);
    EXPECT_EQ(traces.last(), u"get security"_s);
    EXPECT_EQ(casa->ldispositivos.Count(), 7);
    EXPECT_EQ(casa->liavs.Count(), 1);
    EXPECT_EQ(casa->lkeypads[0]->lkeypadkeys.Count(), 4);
    // Keypad passwords stay empty here because their table is not read, while the one camera is
    // read, unlike in makeCentral.
    EXPECT_TRUE(casa->lkeypads[1]->lsenhakeys.isEmpty());
    EXPECT_EQ(casa->lcameras.Count(), 1);
}

TEST_F(CentralDownloadTest, GoingBackReloadsDevicesAndKeypadsButKeepsTheBlasters)
{
    ASSERT_TRUE(account->downloads().makeCentral(ucl, casa));
    // The pointer is kept so that the test can check the same object survives the going-back
    // reload.
    Tiavs *blaster = casa->liavs[0];
    blaster->nome = u"Editado"_s;
    traces.clear();
    const qsizetype before = operations().size();

    ASSERT_TRUE(account->downloads().makeCentralVoltarConfiguracoes(ucl, casa));
    const QStringList ops = operations().mid(before);
    // The blasters table is read once, but their channels are not, so the held blaster and its
    // edited name are left as they were.
    EXPECT_EQ(count(ops, u"get_tabela_iavs"_s), 1);
    EXPECT_EQ(count(ops, u"get_tabela_iavs_canais"_s), 0);
    EXPECT_EQ(count(ops, u"get_tabela_iat_senhas"_s), 1);
    EXPECT_EQ(count(ops, u"get_tabela_cargas_monitoramento"_s), 7);
    ASSERT_EQ(casa->liavs.Count(), 1);
    EXPECT_EQ(casa->liavs[0], blaster);
    EXPECT_EQ(blaster->nome, u"Editado"_s);
    EXPECT_TRUE(traces.contains(u"back getting iavs"_s));
    for (const QString &line : std::as_const(traces))
        EXPECT_TRUE(line.startsWith(u"back get"_s)) << line.toStdString();
}

TEST_F(CentralDownloadTest, AFailedCallStopsTheDownloadAndKeepsWhatWasRead)
{
    addFault(u"get_tabela_keypads=soap-fault"_s);
    account->downloads().setConnections(1);
    EXPECT_FALSE(account->downloads().makeCentral(ucl, casa));
    // Tables read before the failing keypads call stay filled, and keypads stay empty.
    EXPECT_EQ(casa->ldispositivos.Count(), 7);
    EXPECT_EQ(casa->liavs.Count(), 1);
    EXPECT_TRUE(casa->lkeypads.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SYNC);
    // The last trace line holds the exception text, which includes the simulator's fault message.
    EXPECT_TRUE(traces.last().startsWith(u"Exception: "_s));
    EXPECT_TRUE(traces.last().contains(u"injected fault"_s)) << traces.last().toStdString();
    EXPECT_EQ(ui.waitCloses, 2); // the login's, then the download's
}

TEST_F(CentralDownloadTest, AFailedUploadOfTheCurrentCentralDownloadsNothing)
{
    addFault(u"sync_central=http-500"_s);
    casa->modificado = true;
    EXPECT_FALSE(account->downloads().makeCentralLogin(ucl, casa, casa));
    // Only the upload was called; nothing was fetched after it failed.
    EXPECT_EQ(downloadOperations(), QStringList{u"sync_central"_s});
    EXPECT_TRUE(casa->ldispositivos.isEmpty());
    EXPECT_EQ(ui.messages.size(), 1);
    // The trace holds the "before" line and the exception line only; the "after sync" line never
    // comes.
    EXPECT_EQ(traces, (QStringList{u"before sync current_box"_s, traces.last()}));
    EXPECT_TRUE(traces.last().startsWith(u"Exception: "_s));
}

namespace {

// Threads of this process, from the system's own count.
int threadCount()
{
    // On Linux, /proc/self/task holds one directory per thread; the dot entries are excluded, so
    // only thread directories are counted.
    return int(QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// What a download left in the central, row by row with each row's parent.
QStringList contents(const TCentral &central, const TBancoDados &db)
{
    // Each row names its parent's id, so a row attached to the wrong parent changes the list even
    // when the counts match.
    QStringList rows;
    for (const TDispositivos *device : central.ldispositivos) {
        rows << u"device %1 of %2"_s.arg(device->id).arg(device->central_pai->id);
        for (const TCargas *load : device->lcargas)
            rows << u"load %1 of %2"_s.arg(load->id).arg(load->dispositivo_pai->id);
        for (const TcargasMonitoramento *channel : device->lcargasMonitoramento)
            rows << u"monitoring %1"_s.arg(channel->id);
    }
    for (const Tcenas *scene : central.lcenas) {
        rows << u"scene %1"_s.arg(scene->id);
        for (const Tcenascargasblocos *step : scene->lcenascargasblocos)
            rows << u"step %1"_s.arg(step->id);
    }
    for (const Tcenas *scene : db.lcenastemp)
        rows << u"user scene %1"_s.arg(scene->id);
    for (const Tiavs *blaster : central.liavs) {
        rows << u"blaster %1"_s.arg(blaster->id);
        for (const Tiavscanais *channel : blaster->liavscanais) {
            rows << u"remote %1 of %2"_s.arg(channel->id).arg(channel->iav_pai->id);
            for (const Tiavsirs *code : channel->liavsirs)
                rows << u"code %1 of %2"_s.arg(code->id).arg(code->iav_canal->id);
        }
    }
    for (const Tkeypad *keypad : central.lkeypads) {
        rows << u"keypad %1"_s.arg(keypad->id);
        for (const Tkeypadkey *key : keypad->lkeypadkeys)
            rows << u"key %1"_s.arg(key->id);
        for (const Tsenhakey *code : keypad->lsenhakeys)
            rows << u"user code %1"_s.arg(code->id);
    }
    for (const TCameraJSONRecognized *camera : central.lcameras)
        rows << u"camera %1"_s.arg(camera->id);
    return rows;
}

} // namespace

// Fetching many tables at once must read the same rows, in the same order and under the
// same parents, with the same calls and trace lines, as one call after the other.
TEST_F(CentralDownloadTest, ConcurrentDownloadsReadWhatTheSerialOneReads)
{
    // One download's result: rows and traces keep their order, while operations are sorted before
    // comparing.
    struct Run
    {
        QStringList rows;
        QStringList operations;
        QStringList traces;
    };
    const auto download = [&](int connections, bool opening) {
        account->downloads().setConnections(connections);
        traces.clear();
        const qsizetype before = operations().size();
        const bool ok = opening ? account->downloads().makeCentralLogin(ucl, casa, casa)
                                : account->downloads().makeCentral(ucl, casa);
        EXPECT_TRUE(ok);
        Run run{contents(*casa, *db), operations().mid(before), traces};
        // Concurrent calls reach the service in any order, so only the sorted list of names can
        // match.
        run.operations.sort();
        return run;
    };
    // Both makeCentral and makeCentralLogin are compared, each first serially and then with eight
    // connections.
    for (const bool opening : {false, true}) {
        const Run serial = download(1, opening);
        const Run concurrent = download(8, opening);
        // Keeps two empty results from passing as equal.
        EXPECT_GT(serial.rows.size(), 40);
        EXPECT_EQ(concurrent.rows, serial.rows);
        EXPECT_EQ(concurrent.operations, serial.operations);
        EXPECT_EQ(concurrent.traces, serial.traces);
    }

    // The wait pop-up's second line counted the answers in, and was cleared at the end.
    ASSERT_GE(ui.waitDetails.size(), 3);
    EXPECT_EQ(ui.waitDetails.last(), QString());
    // The entry just before the final clear shows the last count, such as "Casa: 42/42", whose
    // last word splits into "42" and "42".
    const QString done = ui.waitDetails.at(ui.waitDetails.size() - 2);
    EXPECT_TRUE(done.startsWith(casa->nome + u": "_s)) << done.toStdString();
    const QStringList counts = done.section(u' ', -1).split(u'/');
    EXPECT_EQ(counts.value(0), counts.value(1));
}

// One call after the other, the wait pop-up's second line names the table being read
// with the message table's words.
TEST_F(CentralDownloadTest, TheWaitPopUpNamesTheTablesInTheUsersLanguage)
{
    // Pointers to the message globals let the loop set each one to a known text, which the pop-up
    // lines can then be matched against.
    const std::pair<QString *, QString> texts[] = {
        {&LB_SYNC_DISPOSITIVOS, u"Dispositivos"_s},
        {&LB_SYNC_CARGAS_DISPOSITIVOS, u"Cargas"_s},
        {&LB_SYNC_CENAS, u"Cenas"_s},
        {&LB_SYNC_CARGAS_CENAS, u"Cargas das cenas"_s},
        {&LB_SYNC_CONFIGURACOES_IR, u"IR"_s},
        {&LB_SYNC_CONTROLES, u"Controles"_s},
        {&LB_SYNC_BOTOES_CONTROLES, u"Botões"_s},
        {&LB_SYNC_KEYPADS, u"Keypads"_s},
        {&LB_SYNC_BOTOES_KEYPADS, u"Teclas"_s},
        {&LB_SYNC_CAMERAS, u"Câmeras"_s},
    };
    QStringList expected;
    for (const auto &[message, text] : texts) {
        *message = text;
        expected << casa->nome + u": "_s + text;
    }
    account->downloads().setConnections(1);
    ui.waitDetails.clear(); // the login's own steps
    ASSERT_TRUE(account->downloads().makeCentral(ucl, casa));
    ASSERT_TRUE(account->downloads().makeCentralLogin(ucl, casa, casa));

    QStringList shown = ui.waitDetails;
    // Empty entries are the pop-up's clears and name no table.
    shown.removeAll(QString());
    ASSERT_FALSE(shown.isEmpty());
    for (const QString &line : std::as_const(shown))
        EXPECT_TRUE(expected.contains(line)) << line.toStdString();
    // With every line in the expected list and duplicates dropped, the sizes match only if each of
    // the ten texts was shown at least once across both runs.
    shown.removeDuplicates();
    EXPECT_EQ(shown.size(), expected.size());
}

// A call that fails while others are under way ends the download with the one message,
// before any table has been touched, and with every fetching thread ended.
TEST_F(CentralDownloadTest, AFailedConcurrentCallLeavesTheCentralUntouched)
{
    // A first good run gives the central content to compare against after the failure.
    ASSERT_TRUE(account->downloads().makeCentral(ucl, casa));
    const QStringList before = contents(*casa, *db);
    const int threads = threadCount();
    // Cleared so the message count reflects the failing run alone.
    ui.messages.clear();
    // The IR codes table is read deep under blasters and channels, while other calls are under
    // way.
    addFault(u"get_tabela_iavs_irs=soap-fault"_s);

    EXPECT_FALSE(account->downloads().makeCentral(ucl, casa));
    // Same rows as before, so no table was touched before the fault ended the download.
    EXPECT_EQ(contents(*casa, *db), before);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_TRUE(traces.last().contains(u"injected fault"_s)) << traces.last().toStdString();
    // Back to the earlier thread count, so every fetching thread has ended.
    EXPECT_EQ(threadCount(), threads);
}
