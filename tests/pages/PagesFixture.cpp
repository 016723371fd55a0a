/*
 * Prepares the shared state for page workflow tests. SetUp gives the message globals fixed texts,
 * logs in user 2 and builds one central, its link and four device types in the database.
 * startSimulator is optional: when a test calls it, it starts the cloud simulator and points an
 * account client, a firmware client and an AccountSync at the simulator's URL. services() bundles
 * the session, recording link, UI, pacer and run state for a workflow, using the real AccountSync
 * only after startSimulator. TearDown releases the clients before stopping the simulator.
 */
#include "PagesFixture.h"

#include "app/Messages.h"
#include "cloud/HttpClient.h"
#include "cloud/ServiceOperations.h"
#include "cloud/SoapTransport.h"
#include "tests/support/TestPaths.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

void PagesFixture::SetUp()
{
    // The message globals get fixed texts so tests can compare the messages shown word for word.
    STR_CARGA_NOVA = u"Carga Nova "_s;
    MSG_KIVO_BOX = u"Central Kivo"_s;
    MSG_CELORA_BOX = u"Central Celora"_s;
    MSG_DISP_CHEIO = u"Limite de dispositivos atingido"_s;
    MSG_ATUALIZACAO_FIRMWARE_DISPONIVEL = u"Firmware novo"_s;
    SISTEMA_MENSAGEM_ERRO_SYNC = u"Erro de sincronismo"_s;
    // User id 2 matches the link that fillAccount creates and the id that startSimulator gives
    // AccountSync.
    session.login.Id_Usuario = 2;
    session.login.Nome_Usuario = u"kivo"_s;
    fillAccount();
}

void PagesFixture::TearDown()
{
    ClearMessages();
    // sync is reset before account because AccountSync holds a reference to the account client.
    sync.reset();
    account.reset();
    firmware.reset();
    m_cloud.stop();
}

void PagesFixture::startSimulator(const QStringList &faults)
{
    cloudsim::SimulatorOptions options;
    options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
    options.faults = faults;
    QString error;
    // ASSERT_TRUE only returns from this void helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    ASSERT_TRUE(m_cloud.start(options, &error)) << error.toStdString();
    const QString base = m_cloud.baseUrl();
    // Both clients share one transport, whose HTTP timeout is 5 s.
    auto transport = std::make_shared<HttpSoapTransport>(
        std::make_shared<HttpClient>(std::chrono::milliseconds(5000)));
    account = std::make_unique<SoapPortType>(accountService(), transport,
                                             base + u"kivosistema/research/webservice.php"_s);
    firmware = std::make_unique<hellowsdlPortType>(transport, base + u"firmware/server.php"_s);
    // The sync service gets the hex MD5 digest of the demo password, not the password itself.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash("kivo1234", QCryptographicHash::Md5).toHex());
    sync = std::make_unique<AccountSync>(*account, u"kivo"_s, digest, 2);
}

QStringList PagesFixture::cloudOperations() const
{
    QStringList names;
    // Keeps only the account service's entries from the simulator's request log, in arrival order,
    // and drops firmware requests.
    for (const auto &entry : m_cloud.simulator()->log().entries()) {
        if (entry["service"] == "kivosistema")
            names.append(QString::fromStdString(entry["operation"].get<std::string>()));
    }
    return names;
}

PageServices PagesFixture::services(const QString &software_type, bool full)
{
    state.settings.sistema = software_type;
    state.VersaoFull = full;
    session.current_parametros.alfa_atualiza_ordem_central = true;
    // Without startSimulator this falls back to NoSync, which fails the test on any upload; the
    // trailing empty braces leave the last member default.
    return {session, link, ui, pacer, state, sync ? static_cast<SyncService &>(*sync) : m_noSync,
            {}};
}

void PagesFixture::fillAccount()
{
    // Central id 3 and link id 3 for user 2 point at each other: through link->central_ref one way
    // and through the central's user_central_local_ref list the other.
    TCentral *central = db.addCentral();
    central->id = 3;
    central->icones_id = 1;
    central->indice = 30;
    central->mac = u"00-1A-2B-3C-4D-7A"_s;
    central->nome = u"Showroom Kivo"_s;
    central->versao_firmware = u"V1.50"_s;
    Tusercentrallocal *link = db.addUserCentralLink();
    link->id = 3;
    link->user_id = 2;
    link->central_id = 3;
    link->local_id = 1;
    link->central_ref = central;
    central->user_central_local_ref.Add(link);

    struct Row
    {
        int icones_id;
        const char16_t *nome;
        int tipo;
        const char16_t *versao;
        int out_qtd, out_tipo, out_icon, mon_qtd, in_qtd, in_tipo, rel_mon_out;
    };
    // Each row lists icones_id, name, tipo (also copied into device), version, then output count,
    // type and icon, monitor count, input count and type, and rel_mon_out.
    const Row rows[] = {
        {3, u"Plug On Off", 1, u"1", 1, 1, 605, 1, 0, 0, 1},
        {4, u"Keypad Dimmer", 2, u"1", 2, 2, 609, 0, 4, 1, 0},
        {5, u"IR Blaster", 4, u"2", 1, 4, 9, 0, 0, 0, 0},
        {11, u"Access Interface", 12, u"1", 0, 0, 0, 0, 4, 12, 0},
    };
    for (const Row &r : rows) {
        Tgerador *row = db.addDeviceType();
        row->icones_id = r.icones_id;
        row->nome = QString::fromUtf16(r.nome);
        row->tipo = r.tipo;
        row->device = r.tipo;
        row->versao = QString::fromUtf16(r.versao);
        row->out_qtd = r.out_qtd;
        row->out_tipo = r.out_tipo;
        row->out_icon = r.out_icon;
        row->mon_qtd = r.mon_qtd;
        row->in_qtd = r.in_qtd;
        row->in_tipo = r.in_tipo;
        row->rel_mon_out = r.rel_mon_out;
        row->set_acionamento = 1;
        row->set_monitoramento = 1;
        row->set_status = 1;
    }
}
