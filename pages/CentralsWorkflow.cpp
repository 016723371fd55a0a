/*
 * Drives the centrals page without widgets. Its state lives in public pointers (the current and
 * previous database and central, and the central pending deletion), which loggedIn resets and the
 * discovery, click and delete handlers update. reconhecer_central clears each central's found flag
 * and broadcasts. Each answer then goes to add_New_Central, which either refreshes a known central
 * or, in full mode, attaches a new one, uploading it and its default devices one by one, and then
 * runs the firmware check. The window is reached only through the hooks, each of which is skipped
 * when unset.
 */
#include "pages/CentralsWorkflow.h"

#include "app/MainHelpers.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/UserInteraction.h"
#include "firmware/FirmwareCelora.h"
#include "model/EstruturaDeDados.h"

#include <QRandomGenerator>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Centrals from this firmware version on carry an IR blaster of their own (Kivo brand).
constexpr double IRB_KIVO_IRB = 2.01;

// Any exception while parsing yields 0, which is below the blaster threshold, so an unreadable
// version never gets the built-in blaster.
double versionNumber(const QString &versao)
{
    try {
        return GetNumberVersion(versao);
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

CentralsWorkflow::CentralsWorkflow(PageContext context, Hooks hooks)
    : m_ctx(std::move(context)), m_hooks(std::move(hooks))
{}

void CentralsWorkflow::loggedIn(TBancoDados *database, int idUsuario, const QString &nomeUsuario)
{
    // The previous database is kept in old_bancodados, and C restarts so the firmware message
    // counts this login's answers afresh.
    old_bancodados = current_bancodados;
    current_bancodados = database;
    current_central = nullptr;
    old_central = nullptr;
    central_update = nullptr;
    ptodelete = nullptr;
    Id_Usuario = idUsuario;
    Nome_Usuario = nomeUsuario;
    C = 0;
    bExisteFirmwareNovo = false;
}

QString CentralsWorkflow::getNomeCentral(const QString &sistema)
{
    if (sistema == u"0"_s)
        return MSG_KIVO_BOX;
    if (sistema == u"1"_s)
        return MSG_CELORA_BOX;
    return {};
}

int CentralsWorkflow::getIndexByMac(const QString &mac) const
{
    return current_bancodados ? current_bancodados->lcentrais.getIndexByMac(mac) : -1;
}

void CentralsWorkflow::iniciar_tabela_central()
{
    if (!current_bancodados)
        return;
    // Only the centrals that answer the coming broadcast are flagged active again by
    // add_New_Central.
    for (TCentral *central : current_bancodados->lcentrais)
        central->ativo = false;
}

void CentralsWorkflow::reconhecer_central()
{
    iniciar_tabela_central();
    call(m_hooks.sendDiscovery);
    m_ctx.pacer.wait(200);
    m_ctx.traceLine(u"finding boxes"_s);
}

void CentralsWorkflow::add_New_Central(const QString &mac, const QString &ip, const QString &versao,
                                       const QString & /*nome*/)
{
    if (!current_bancodados)
        return;
    // The flag is reset for each answer, so the message below depends on the check of the answer
    // that brings C to the count.
    bExisteFirmwareNovo = false;
    const int index = getIndexByMac(mac);
    old_bancodados = current_bancodados;

    TCentral *central = nullptr;
    // A known MAC has its tiles destroyed and its IP and version refreshed. An unknown one is
    // attached only in full mode; otherwise the answer is dropped without being counted in C.
    if (index >= 0) {
        call(m_hooks.destroyTiles);
        central = current_bancodados->lcentrais.Items(index);
        central->ativo = true;
        central->IP = ip;
        central->versao_firmware = versao;
        central->modificado = true;
    } else {
        if (!m_ctx.VersaoFull)
            return;
        central = attachNewCentral(mac, ip, versao);
        if (!central)
            return;
    }

    checkFirmware(central);

    ++C;
    // The message can appear only once C equals the number of centrals. With 3 centrals, for
    // example, only the third answer can show it. A newly attached central raises that number too.
    if (C == current_bancodados->lcentrais.Count() && bExisteFirmwareNovo)
        m_ctx.ui.showMessage(MSG_ATUALIZACAO_FIRMWARE_DISPONIVEL, MessageIcon::Information);
}

bool CentralsWorkflow::drawIndice(int &indice) const
{
    // Drawing again until a free number comes up would never end on an account that
    // already uses all 255 numbers: such an account takes no further central, and the
    // redraws are bounded.
    QList<int> free;
    // Collects the numbers 0..254 that no central of the account uses.
    for (int candidate = 0; candidate <= 254; ++candidate) {
        const bool used =
            std::any_of(current_bancodados->lcentrais.begin(), current_bancodados->lcentrais.end(),
                        [&](const TCentral *c) { return c->indice == candidate; });
        if (!used)
            free.append(candidate);
    }
    if (free.isEmpty())
        return false;
    constexpr int kDraws = 10000;
    // Up to 10000 draws, from the hook or from 0..254, are tried against the free list. For
    // example, with only 7 free, each draw hits with chance 1/255.
    for (int i = 0; i < kDraws; ++i) {
        const int drawn = m_hooks.randomIndice ? m_hooks.randomIndice()
                                               : QRandomGenerator::global()->bounded(255);
        if (free.contains(drawn)) {
            indice = drawn;
            return true;
        }
    }
    // The fallback picks straight from the free list, so a result is certain once any number is
    // free, even when the hook never returns a free one.
    indice = free.at(QRandomGenerator::global()->bounded(static_cast<int>(free.size())));
    return true;
}

// Runs in a fixed order: pick the index, add and upload the central, find its link, then create
// and upload the default device and, when applicable, the blaster device and blaster record. Each
// record is added to its central's table only after its own upload succeeds. Any failure answers
// nullptr.
TCentral *CentralsWorkflow::attachNewCentral(const QString &mac, const QString &ip,
                                             const QString &versao)
{
    int indice = 0;
    if (!drawIndice(indice)) {
        m_ctx.traceLine(u"no free box index"_s);
        return nullptr;
    }
    TBancoDados *db = current_bancodados;
    TCentral *central = db->addCentral();
    central->id = 0;
    central->icones_id = 1;
    central->mac = mac;
    central->nome = getNomeCentral(m_ctx.software_type);
    central->versao_firmware = versao;
    central->ativo = true;
    central->IP = ip;
    central->indice = indice;
    if (m_ctx.alfa_atualiza_ordem_central)
        central->ordem = 1;
    if (!upload(central))
        return nullptr;
    current_central = central;

    int linkId = 0;
    // The link is searched by the central's id as it stands after the upload.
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

    TDispositivos *mvx = db->create<TDispositivos>();
    mvx->user_central_local_id = linkId;
    mvx->nome = u"MVX Orvin"_s;
    mvx->tipo = 10;
    mvx->versao = u"1"_s;
    // DevicesWorkflow::isDeletable refuses mac 2 and below, so the default devices made here
    // cannot be deleted from the devices page.
    mvx->mac = 1;
    mvx->icones_id = m_ctx.use_pre_wizard_mvx ? 634 : 10;
    mvx->central_pai = central;
    mvx->modificado = true;
    if (!upload(mvx))
        return nullptr;
    central->ldispositivos.Add(mvx);

    // Only software type "0" at version 2.01 or above gets a blaster. For example, "2.00", or a
    // version that cannot be read, gets none.
    if (m_ctx.software_type == u"0"_s && versionNumber(versao) >= IRB_KIVO_IRB) {
        TDispositivos *blasterDevice = db->create<TDispositivos>();
        blasterDevice->user_central_local_id = linkId;
        blasterDevice->nome = u"IR Blaster"_s;
        blasterDevice->tipo = 4;
        blasterDevice->versao = u"2"_s;
        blasterDevice->mac = 2;
        blasterDevice->icones_id = 5;
        blasterDevice->central_pai = central;
        blasterDevice->modificado = true;
        if (!upload(blasterDevice))
            return nullptr;
        central->ldispositivos.Add(blasterDevice);

        Tiavs *blaster = db->create<Tiavs>();
        blaster->user_central_local_id = linkId;
        blaster->mac = 2;
        blaster->modelo = 4;
        blaster->nome = getNome(u"IR Blaster"_s, m_ctx.software_type);
        blaster->central_pai = central;
        blaster->modificado = true;
        if (!upload(blaster))
            return nullptr;
        central->liavs.Add(blaster);
    }
    return central;
}

bool CentralsWorkflow::upload(TIdObject *record)
{
    int answer = 0;
    try {
        // A thrown exception is traced and then treated like an answer of 0.
        answer = record->sync(&m_ctx.sync);
    } catch (const std::exception &error) {
        m_ctx.traceLine(u"Exception: "_s + QString::fromUtf8(error.what()));
    }
    if (answer == 0)
        reportSyncError();
    return answer != 0;
}

void CentralsWorkflow::checkFirmware(TCentral *central)
{
    // Dashes are removed from the MAC before inverterMAC reverses it for the check.
    const QString reversedMac = inverterMAC(QString(central->mac).remove(QLatin1Char('-')));
    // The tiles are rebuilt before the version is even read, whatever the check's result.
    call(m_hooks.makeScrollBoxCentrais);
    const FirmwareVersion version = readFirmwareVersion(central->versao_firmware);
    // A version text that cannot be read cannot be compared with any image.
    if (!version.ok || !m_hooks.firmwareCheck)
        return;
    if (m_hooks.firmwareCheck(reversedMac, version.minor, version.major,
                              firmwareSystemCode(m_ctx.software_type), central->IP))
        bExisteFirmwareNovo = true;
}

void CentralsWorkflow::reportSyncError()
{
    m_ctx.ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
    m_ctx.ui.closeWait();
}

QList<TCentral *> CentralsWorkflow::centralsForTiles()
{
    QList<TCentral *> shown;
    if (!current_bancodados)
        return shown;
    m_ctx.traceLine(u"making boxes"_s);
    // The central being deleted is removed from both the previous and the current database lists,
    // so its tile is not listed while the deletion completes.
    if (ptodelete) {
        if (old_bancodados)
            old_bancodados->lcentrais.Remove(ptodelete);
        current_bancodados->lcentrais.Remove(ptodelete);
    }
    for (TCentral *central : current_bancodados->lcentrais)
        shown.append(central);
    return shown;
}

int CentralsWorkflow::liveCentralCount() const
{
    if (!current_bancodados)
        return 0;
    // Centrals whose ids were negated for deletion are not counted.
    return static_cast<int>(std::count_if(current_bancodados->lcentrais.begin(),
                                          current_bancodados->lcentrais.end(),
                                          [](const TCentral *c) { return c->id >= 0; }));
}

void CentralsWorkflow::ScrollBoxCentraisItensOnClick(TCentral *central)
{
    if (!current_bancodados || !central)
        return;
    old_central = current_central;
    current_central = central;
    m_ctx.ui.showWait(MSG_COMUNICANDO);
    appTitle = m_hooks.caption ? m_hooks.caption() : QString();

    if (!m_ctx.VersaoFull) {
        call(m_hooks.openConfigurationPage);
        m_ctx.ui.closeWait();
        return;
    }

    // In full mode, every modified central is uploaded before the download. On a failure the click
    // stops, and upload's error report closes the wait dialog.
    for (TCentral *c : current_bancodados->lcentrais) {
        if (!c->modificado)
            continue;
        m_ctx.traceLine(u"before sync box: "_s + c->nome);
        if (!upload(c))
            return;
        m_ctx.traceLine(u"after sync box"_s);
    }

    bool downloaded = false;
    // Only the links of this user, this central and local 1 are used. With several, downloaded
    // reflects the last one.
    for (Tusercentrallocal *link : central->user_central_local_ref) {
        if (link->user_id != Id_Usuario || link->central_id != central->id || link->local_id != 1)
            continue;
        m_ctx.traceLine(u"before central login: "_s + central->nome);
        downloaded = m_hooks.makeCentralLogin &&
                     m_hooks.makeCentralLogin(link->id, central, current_central);
    }

    // The caption is built on the title saved at the start of the click.
    if (m_hooks.setCaption)
        m_hooks.setCaption(appTitle + u"| B:"_s + central->nome + u"| F:"_s +
                           central->versao_firmware);
    if (downloaded) {
        old_central = nullptr;
        call(m_hooks.openDevicesPage);
    }
    m_ctx.ui.closeWait();
}

void CentralsWorkflow::ApagaItemCentral(TCentral *central)
{
    if (!central)
        return;
    ptodelete = central;
    old_bancodados = current_bancodados;
    m_ctx.ui.showWait(MSG_SALVANDO);
    call(m_hooks.destroyTiles);
    // The central's own database becomes the current one.
    if (central->bancodados_pai)
        current_bancodados = central->bancodados_pai;

    // The negated id is uploaded at once as the deletion. On failure ptodelete is cleared and the
    // tiles rebuilt; on success, after 2 s plus 300 ms, the wait closes and the tiles are rebuilt
    // without it.
    central->id = -central->id;
    m_ctx.traceLine(u"deleting box: "_s + central->nome);
    if (!upload(central)) {
        ptodelete = nullptr;
        call(m_hooks.makeScrollBoxCentrais);
        return;
    }
    m_ctx.pacer.wait(2000);
    m_ctx.later(300, [this] {
        ptodelete = nullptr;
        m_ctx.ui.closeWait();
        call(m_hooks.makeScrollBoxCentrais);
    });
}

void CentralsWorkflow::renameCentral(TCentral *central, const QString &nome)
{
    central->nome = nome;
    central->modificado = true;
    // The upload's failure is shown by upload itself; the name stays changed locally either way.
    upload(central);
}

void CentralsWorkflow::setOrdem(TCentral *central, int ordem)
{
    // For example, 0 becomes 1 and 150 becomes 99. The central is only marked modified and not
    // uploaded here.
    central->ordem = std::clamp(ordem, 1, 99);
    central->modificado = true;
    call(m_hooks.makeScrollBoxCentrais);
}
