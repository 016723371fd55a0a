/*
 * Runs the centrals page's logic on the session's current database. A discovery answer with a
 * known MAC refreshes that central. An unknown MAC creates a central with a drawn indice, uploads
 * it and attaches its default devices. The service is asked about firmware once per central text
 * in a pass, and a message can appear when the answer count reaches the central count. Opening a
 * central uploads the modified centrals, then downloads the central's configuration through the
 * user's link. Deleting negates the id and uploads it. database() resets the per-login counters
 * whenever the session's database changes, and the counting and listing entry points call it
 * first.
 */
#include "pages/centrals/CentralsWorkflow.h"

#include "app/MainHelpers.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "firmware/FirmwareCelora.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/centrals/CentralsCloud.h"
#include "pages/centrals/CentralsView.h"

#include <QRandomGenerator>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Centrals from this firmware version on carry an IR blaster of their own (Kivo brand).
constexpr double IRB_KIVO_IRB = 2.01;

// A version text GetNumberVersion cannot read counts as 0, so such a central never reaches
// IRB_KIVO_IRB.
double versionNumber(const QString &versao)
{
    try {
        return GetNumberVersion(versao);
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

CentralsWorkflow::CentralsWorkflow(PageServices services, CentralsView &view, CentralsCloud &cloud)
    : m_services(std::move(services)), m_view(view), m_cloud(cloud)
{}

TBancoDados *CentralsWorkflow::database()
{
    TBancoDados *db = m_services.session.current_bancodados();
    if (db != m_countedFor) {
        // A new login: its answers are counted from the start.
        m_countedFor = db;
        // Cached firmware answers, the menu target, the answer count and the flag all belong to
        // the previous database, so they start over.
        m_firmwareAnswers.clear();
        central_update = nullptr;
        C = 0;
        bExisteFirmwareNovo = false;
    }
    return db;
}

QString CentralsWorkflow::getNomeCentral(const QString &sistema)
{
    // Any sistema other than "0" or "1" leaves the new central without a name.
    if (sistema == u"0"_s)
        return MSG_KIVO_BOX;
    if (sistema == u"1"_s)
        return MSG_CELORA_BOX;
    return {};
}

int CentralsWorkflow::getIndexByMac(const QString &mac) const
{
    const TBancoDados *db = m_services.session.current_bancodados();
    // Answers -1 without a database, the same as a MAC that is not found.
    return db ? db->lcentrais.getIndexByMac(mac) : -1;
}

void CentralsWorkflow::iniciar_tabela_central()
{
    TBancoDados *db = database();
    if (!db)
        return;
    // Every central starts the pass as not found. Both branches of add_New_Central set ativo
    // again, so afterwards only the centrals that answered are active.
    for (TCentral *central : db->lcentrais)
        central->ativo = false;
    // A new pass asks the service about firmware again.
    m_firmwareAnswers.clear();
}

void CentralsWorkflow::reconhecer_central()
{
    iniciar_tabela_central();
    m_services.link.findCentrals();
    m_services.pacer.wait(200);
    m_services.traceLine(u"finding boxes"_s);
}

void CentralsWorkflow::add_New_Central(const QString &mac, const QString &ip, const QString &versao,
                                       const QString & /*nome*/)
{
    TBancoDados *db = database();
    if (!db)
        return;
    // The flag is reset on each answer, so the message below depends on the firmware check of the
    // answer that brings C up to the central count.
    bExisteFirmwareNovo = false;
    const int index = getIndexByMac(mac);

    TCentral *central = nullptr;
    // Known MAC: the tiles are destroyed, the record takes the answer's IP and version and is
    // marked for upload.
    if (index >= 0) {
        m_view.destroyTiles();
        central = db->lcentrais.Items(index);
        central->ativo = true;
        central->IP = ip;
        central->versao_firmware = versao;
        central->modificado = true;
    } else {
        // Outside the full version an unknown MAC is dropped and the answer is not counted.
        if (!m_services.state.VersaoFull)
            return;
        central = attachNewCentral(mac, ip, versao);
        if (!central)
            return;
    }

    checkFirmware(central);

    // C counts answers since login and is not reset per pass. For example, with 3 centrals the
    // message can show on the third answer counted. A newly attached central raises Count as well.
    ++C;
    if (C == db->lcentrais.Count() && bExisteFirmwareNovo)
        m_services.ui.showMessage(MSG_ATUALIZACAO_FIRMWARE_DISPONIVEL, MessageIcon::Information);
}

bool CentralsWorkflow::drawIndice(int &indice) const
{
    // Drawing again until a free number comes up would never end on an account that
    // already uses all 255 numbers: such an account takes no further central, and the
    // redraws are bounded.
    QList<int> free;
    // Collects every number from 0 to 254 that no central of the current database uses as its
    // indice.
    for (int candidate = 0; candidate <= 254; ++candidate) {
        const bool used = std::any_of(m_services.session.current_bancodados()->lcentrais.begin(),
                                      m_services.session.current_bancodados()->lcentrais.end(),
                                      [&](const TCentral *c) { return c->indice == candidate; });
        if (!used)
            free.append(candidate);
    }
    if (free.isEmpty())
        return false;
    // Up to 10000 draws, from randomIndice when set, otherwise 0..254 from the global generator. A
    // draw that is not free is retried.
    constexpr int kDraws = 10000;
    for (int i = 0; i < kDraws; ++i) {
        const int drawn = randomIndice ? randomIndice() : QRandomGenerator::global()->bounded(255);
        if (free.contains(drawn)) {
            indice = drawn;
            return true;
        }
    }
    // When every draw misses, a free number is picked directly, so a non-empty free list always
    // yields one.
    indice = free.at(QRandomGenerator::global()->bounded(static_cast<int>(free.size())));
    return true;
}

TCentral *CentralsWorkflow::attachNewCentral(const QString &mac, const QString &ip,
                                             const QString &versao)
{
    int indice = 0;
    if (!drawIndice(indice)) {
        m_services.traceLine(u"no free box index"_s);
        return nullptr;
    }
    TBancoDados *db = m_services.session.current_bancodados();
    const QString &software_type = m_services.state.settings.sistema;
    TCentral *central = db->addCentral();
    central->id = 0;
    central->icones_id = 1;
    central->mac = mac;
    central->nome = getNomeCentral(software_type);
    central->versao_firmware = versao;
    central->ativo = true;
    central->IP = ip;
    central->indice = indice;
    if (m_services.session.current_parametros.alfa_atualiza_ordem_central)
        central->ordem = 1;
    // The link lookup below compares link->central_id with central->id after this upload; a failed
    // upload answers nullptr before any link or device is touched.
    if (!upload(central))
        return nullptr;
    // The new central becomes the current one before its devices are attached.
    m_services.session.current_central = central;

    // 0 stands for "no link found".
    int linkId = 0;
    for (const Tusercentrallocal *link : db->lusercentrallocals) {
        if (link->central_id == central->id) {
            linkId = link->id;
            break;
        }
    }
    if (linkId == 0) {
        // Devices filed under no link would be lost to the account.
        reportSyncError();
        return nullptr;
    }

    // The default transmitter device gets icon 634 when use_pre_wizard_mvx is set, otherwise 10.
    const int mvxIcon = m_services.state.settings.use_pre_wizard_mvx ? 634 : 10;
    if (!attachDefaultDevice(central, linkId, {u"MVX Orvin"_s, 10, u"1"_s, 1, mvxIcon}))
        return nullptr;

    // An IR blaster is added only for sistema "0" with a firmware version that reads as 2.01 or
    // more.
    if (software_type == u"0"_s && versionNumber(versao) >= IRB_KIVO_IRB) {
        if (!attachDefaultDevice(central, linkId, {u"IR Blaster"_s, 4, u"2"_s, 2, 5}))
            return nullptr;

        // The blaster also needs a Tiavs record under the same link; it joins liavs only after its
        // own upload succeeds.
        Tiavs *blaster = db->create<Tiavs>();
        blaster->user_central_local_id = linkId;
        blaster->mac = 2;
        blaster->modelo = 4;
        blaster->nome = getNome(u"IR Blaster"_s, software_type);
        blaster->central_pai = central;
        blaster->modificado = true;
        if (!upload(blaster))
            return nullptr;
        central->liavs.Add(blaster);
    }
    return central;
}

TDispositivos *CentralsWorkflow::attachDefaultDevice(TCentral *central, int linkId,
                                                     const DefaultDevice &model)
{
    // The device is created in the central's parent database and joins ldispositivos only after
    // its upload succeeds.
    TDispositivos *device = central->bancodados_pai->create<TDispositivos>();
    device->user_central_local_id = linkId;
    device->nome = model.nome;
    device->tipo = model.tipo;
    device->versao = model.versao;
    device->mac = model.mac;
    device->icones_id = model.icones_id;
    device->central_pai = central;
    device->modificado = true;
    if (!upload(device))
        return nullptr;
    central->ldispositivos.Add(device);
    return device;
}

bool CentralsWorkflow::upload(TIdObject *record)
{
    // answer stays 0 when sync throws, so an exception is reported the same way as a refusal.
    int answer = 0;
    try {
        answer = record->sync(&m_services.sync);
    } catch (const std::exception &error) {
        m_services.traceLine(u"Exception: "_s + QString::fromUtf8(error.what()));
    }
    if (answer == 0)
        reportSyncError();
    return answer != 0;
}

void CentralsWorkflow::checkFirmware(TCentral *central)
{
    // The MAC loses its dashes and is reversed by inverterMAC, the form firmwareAvailable takes.
    const QString reversedMac = inverterMAC(QString(central->mac).remove(QLatin1Char('-')));
    // The tile rebuild is scheduled before the version check, so a central with an unreadable
    // version still gets its tile refreshed.
    m_view.scheduleTilesRebuild();
    const FirmwareVersion version = readFirmwareVersion(central->versao_firmware);
    // A version text that cannot be read cannot be compared with any image.
    if (!version.ok)
        return;
    // The cache key joins MAC, version and IP with spaces; a change in any one of them asks the
    // service again.
    const QString asked = central->mac + u' ' + central->versao_firmware + u' ' + central->IP;
    auto answer = m_firmwareAnswers.constFind(asked);
    if (answer == m_firmwareAnswers.cend()) {
        // insert answers an iterator to the stored value, which is then read exactly like a cached
        // one.
        answer = m_firmwareAnswers.insert(
            asked, m_cloud.firmwareAvailable(reversedMac, version.minor, version.major,
                                             firmwareSystemCode(m_services.state.settings.sistema),
                                             central->IP));
    }
    if (*answer)
        bExisteFirmwareNovo = true;
}

void CentralsWorkflow::reportSyncError()
{
    m_services.ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
    // Also closes the wait pop-up, since uploads fail in the middle of operations that show one.
    m_services.ui.closeWait();
}

QList<TCentral *> CentralsWorkflow::centralsForTiles(const QString &search)
{
    QList<TCentral *> shown;
    TBancoDados *db = database();
    if (!db)
        return shown;
    m_services.traceLine(u"making boxes"_s);
    // The central ApagaItemCentral stored in ptodelete leaves the old and current databases' lists
    // before listing; the dynamic_cast skips a pending camera deletion.
    if (auto *deleted = dynamic_cast<TCentral *>(m_services.session.ptodelete)) {
        if (TBancoDados *old = m_services.session.old_bancodados())
            old->lcentrais.Remove(deleted);
        db->lcentrais.Remove(deleted);
    }
    const QString wanted = search.trimmed();
    // For example, " 0A " trims to "0A" and keeps any central whose name or MAC contains it in any
    // letter case.
    const bool all = wanted.isEmpty() || wanted == u"*"_s;
    for (TCentral *central : db->lcentrais) {
        // A deletion the service has not confirmed yet waits for its next upload.
        if (central->id < 0 && central->modificado)
            continue;
        if (all || central->nome.contains(wanted, Qt::CaseInsensitive) ||
            central->mac.contains(wanted, Qt::CaseInsensitive))
            shown.append(central);
    }
    return shown;
}

int CentralsWorkflow::liveCentralCount() const
{
    const TBancoDados *db = m_services.session.current_bancodados();
    if (!db)
        return 0;
    // Counts id >= 0, so new (0) and uploaded centrals count and pending deletions do not.
    return static_cast<int>(std::count_if(db->lcentrais.begin(), db->lcentrais.end(),
                                          [](const TCentral *c) { return c->id >= 0; }));
}

void CentralsWorkflow::ScrollBoxCentraisItensOnClick(TCentral *central)
{
    Session &session = m_services.session;
    TBancoDados *db = database();
    if (!db || !central)
        return;
    UserInteraction &ui = m_services.ui;
    // The previous central stays in old_central and is cleared only after a successful download.
    session.old_central = session.current_central;
    session.current_central = central;
    ui.showWait(MSG_COMUNICANDO);
    // The caption is saved before the central's name and firmware are appended below.
    appTitle = m_view.caption();

    // The reduced version opens only the configuration page, with no upload or download.
    if (!m_services.state.VersaoFull) {
        m_view.openConfigurationPage();
        ui.closeWait();
        return;
    }

    // The download uploads the opened central first; one upload of it is enough.
    TCentral *uploadFirst = session.current_central;
    // A deletion the service confirms takes its central out of the account's list, so
    // the walk goes over a copy: the list itself would skip the central after it.
    const TabelaCentral centrals = db->lcentrais;
    for (TCentral *c : centrals) {
        if (!c->modificado)
            continue;
        m_services.traceLine(u"before sync box: "_s + c->nome);
        // A failed upload ends the open here; reportSyncError has already closed the wait pop-up.
        if (!upload(c))
            return;
        m_services.traceLine(u"after sync box"_s);
        // Once the opened central has been uploaded in this walk, makeCentralLogin is not asked to
        // upload it again.
        if (c == uploadFirst)
            uploadFirst = nullptr;
    }

    bool downloaded = false;
    // Only links of the logged-in user to this central with local_id 1 download. downloaded keeps
    // the last link's result, and only the first link gets uploadFirst.
    for (Tusercentrallocal *link : central->user_central_local_ref) {
        if (link->user_id != session.login.Id_Usuario || link->central_id != central->id ||
            link->local_id != 1)
            continue;
        m_services.traceLine(u"before central login: "_s + central->nome);
        downloaded = m_cloud.makeCentralLogin(link->id, central, uploadFirst);
        uploadFirst = nullptr;
    }

    // The caption is set whether or not the download succeeded.
    m_view.setCaption(appTitle + u"| B:"_s + central->nome + u"| F:"_s + central->versao_firmware);
    if (downloaded) {
        session.old_central = nullptr;
        m_view.openDevicesPage();
    }
    ui.closeWait();
}

void CentralsWorkflow::ApagaItemCentral(TCentral *central)
{
    if (!central)
        return;
    Session &session = m_services.session;
    m_services.traceLine(u"deleting box: "_s + central->nome);
    if (central->id == 0) {
        // Never uploaded: negating 0 would send it up as a new central. It only leaves
        // the account in memory, with its links.
        m_view.destroyTiles();
        if (central->bancodados_pai)
            central->bancodados_pai->lcentrais.Remove(central);
        if (session.current_central == central)
            session.current_central = nullptr;
        m_view.makeScrollBoxCentrais();
        return;
    }
    // ptodelete makes centralsForTiles drop this central on the next rebuild.
    session.ptodelete = central;
    m_services.ui.showWait(MSG_SALVANDO);
    m_view.destroyTiles();

    // The negated id is the deletion request, for example 17 becomes -17.
    central->id = -central->id;
    // On failure the marker is cleared and the tiles come back at once.
    if (!upload(central)) {
        session.ptodelete = nullptr;
        m_view.makeScrollBoxCentrais();
        return;
    }
    // After the 2000 ms wait, the marker is cleared, the pop-up closed and the tiles rebuilt 300
    // ms later.
    m_services.pacer.wait(2000);
    m_services.pacer.later(300, [this] {
        m_services.session.ptodelete = nullptr;
        m_services.ui.closeWait();
        m_view.makeScrollBoxCentrais();
    });
}

void CentralsWorkflow::renameCentral(TCentral *central, const QString &nome)
{
    central->nome = nome;
    central->modificado = true;
    // Uploaded at once, unlike setOrdem, which only marks the central for the next upload.
    upload(central);
}

void CentralsWorkflow::setOrdem(TCentral *central, int ordem)
{
    // For example, 0 becomes 1 and 150 becomes 99.
    central->ordem = std::clamp(ordem, 1, 99);
    central->modificado = true;
    m_view.makeScrollBoxCentrais();
}

void CentralsWorkflow::addNewAccountCentrals()
{
    TBancoDados *db = database();
    if (!db)
        return;
    TabelaUserCentralLocal links;
    TabelaCentral centrals;
    try {
        // The lists are filled apart from the database's tables; a failed call is reported and
        // nothing is added.
        m_cloud.listAccountCentrals(*db, links, centrals);
    } catch (const std::exception &error) {
        m_services.traceLine(u"Exception: "_s + QString::fromUtf8(error.what()));
        reportSyncError();
        return;
    }
    // A record in memory under its id, or under its negated id while its deletion waits.
    const auto known = [](const auto &table, int id) {
        return table.getIndexById(id) >= 0 || table.getIndexById(-id) >= 0;
    };
    Tusuario *user = m_services.session.login.current_usuario;
    QList<TCentral *> added;
    for (TCentral *central : centrals) {
        // A central known under its id or its negated id stays as it is in memory.
        if (known(db->lcentrais, central->id))
            continue;
        db->lcentrais.Add(central);
        added.append(central);
    }
    for (Tusercentrallocal *link : links) {
        if (known(db->lusercentrallocals, link->id))
            continue;
        db->lusercentrallocals.Add(link);
        if (user)
            user->user_central_local_ref.Add(link);
        // Each new link is attached to the user and to every central of the database with its
        // central_id, known ones included, and gets its back references there.
        for (TCentral *central : db->lcentrais) {
            if (central->id != link->central_id)
                continue;
            central->user_central_local_ref.Add(link);
            link->usuario_ref = user;
            link->central_ref = central;
        }
    }
    m_services.traceLine(u"boxes added: "_s + QString::number(added.size()));
    m_view.makeScrollBoxCentrais();
}
