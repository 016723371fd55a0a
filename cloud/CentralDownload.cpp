/*
 * Downloads one central's tables from the account service into its account database, following a
 * Plan that each public entry fills in differently. run() may upload the current central first and
 * may fetch every answer ahead through DownloadPrefetch. It then reads devices, scenes, IR
 * blasters, keypads and cameras in a fixed order, each parent table before its children, because
 * the children's ids come from the parent records just parsed. Every call goes through the fetch
 * helper, which writes the trace lines, takes a prefetched answer or calls a fresh interface, and
 * updates the wait pop-up.
 */
#include "cloud/CentralDownload.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/DownloadPrefetch.h"
#include "cloud/SoapSyncService.h"
#include "cloud/kivoventrixPortType.h"
#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"
#include "model/ProcessamentoDoXML.h"
#include "model/RecordSync.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The wait pop-up names the table being read in the user's language; the trace keeps the
// table's own word.
QString tableText(const QString &what)
{
    // The keys are the words run() passes to fetch; several share one label (loads and monitoring,
    // schedules and scenes, keypads_keys and password). The table is built once, on the first
    // call.
    static const QHash<QString, const QString *> texts = {
        {u"devices"_s, &LB_SYNC_DISPOSITIVOS},
        {u"loads"_s, &LB_SYNC_CARGAS_DISPOSITIVOS},
        {u"monitoring"_s, &LB_SYNC_CARGAS_DISPOSITIVOS},
        {u"schedules"_s, &LB_SYNC_CENAS},
        {u"scenes"_s, &LB_SYNC_CENAS},
        {u"scenes loads"_s, &LB_SYNC_CARGAS_CENAS},
        {u"iavs"_s, &LB_SYNC_CONFIGURACOES_IR},
        {u"iavs_channels"_s, &LB_SYNC_CONTROLES},
        {u"iavs_irs"_s, &LB_SYNC_BOTOES_CONTROLES},
        {u"keypads"_s, &LB_SYNC_KEYPADS},
        {u"keypads_keys"_s, &LB_SYNC_BOTOES_KEYPADS},
        {u"password"_s, &LB_SYNC_BOTOES_KEYPADS},
        {u"security"_s, &LB_SYNC_CAMERAS},
    };
    // A word that is not in the table gives a null pointer, and so an empty text.
    const QString *text = texts.value(what);
    return text ? *text : QString();
}

} // namespace

// Which tables a download fetches, and the word its trace lines begin with.
struct CentralDownload::Plan
{
    // Prepended to every trace line; the login variant leaves it empty.
    QString prefix;
    // Applies only when a current central is passed.
    bool uploadCurrentFirst = false;
    bool monitoring = false;
    bool schedules = false; // with the user's scenes and every schedule's steps
    bool irBlasters = false;
    // The blasters are asked for, but the answer is thrown away and the list in memory is left as
    // it is.
    bool irBlastersAskedOnly = false;
    bool passwords = false;
    bool cameras = false;
};

CentralDownload::CentralDownload(SoapClient &HTTPRIO1, const LoginSession &session,
                                 UserInteraction &ui, TraceFunction trace)
    : m_rio(HTTPRIO1), m_session(session), m_ui(ui), m_trace(std::move(trace))
{}

void CentralDownload::setConnections(int connections)
{
    // For example 0 becomes 1 and 20 becomes maxConnections (8).
    m_connections = std::clamp(connections, 1, maxConnections);
}

bool CentralDownload::makeCentral(int ucl_id, TCentral *central)
{
    // Only the prefix is given here; every other flag starts false and is set below.
    Plan plan{u"make "_s};
    plan.monitoring = true;
    plan.schedules = true;
    plan.irBlasters = true;
    plan.passwords = true;
    return run(plan, ucl_id, central, nullptr);
}

bool CentralDownload::makeCentralLogin(int ucl_id, TCentral *central, TCentral *current_central)
{
    Plan plan{QString()};
    plan.uploadCurrentFirst = true;
    plan.irBlasters = true;
    plan.cameras = true;
    return run(plan, ucl_id, central, current_central);
}

bool CentralDownload::makeCentralVoltarConfiguracoes(int ucl_id, TCentral *central)
{
    Plan plan{u"back "_s};
    plan.monitoring = true;
    plan.irBlastersAskedOnly = true;
    plan.passwords = true;
    return run(plan, ucl_id, central, nullptr);
}

// Always returns false, so run() can return its result directly.
bool CentralDownload::fail(const QString &reason)
{
    m_ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
    if (m_trace)
        m_trace(u"Exception: "_s + reason);
    m_ui.closeWait();
    return false;
}

bool CentralDownload::run(const Plan &plan, int ucl_id, TCentral *central,
                          TCentral *current_central)
{
    // With no central or no owning database, nothing is shown or traced.
    if (!central || !central->bancodados_pai)
        return false;
    TBancoDados &db = *central->bancodados_pai;
    const auto trace = [this, &plan](const QString &line) {
        if (m_trace)
            m_trace(plan.prefix + line);
    };
    // Answers fetched ahead, when several calls may run at once.
    std::optional<DownloadPrefetch> prefetched;
    // One service call between its two trace lines, on a fresh interface; an answer
    // fetched ahead is taken instead of calling again.
    const auto fetch = [&](const QString &what, int id, auto call) {
        trace(u"getting "_s + what);
        std::optional<QString> answer;
        // When a prefetched answer is missing, the table is called directly; the pop-up detail
        // names the table only in that case.
        if (prefetched)
            answer = prefetched->answer(what, id);
        if (!answer) {
            m_ui.setWaitDetail(progressText(central, tableText(what)));
            answer = call(*GetkivoventrixPortType(true, {}, &m_rio));
        }
        trace(u"get "_s + what);
        return *answer;
    };

    try {
        if (plan.uploadCurrentFirst && current_central) {
            trace(u"before sync current_box"_s);
            SoapSyncService service(&m_rio, m_session.Nome_Usuario, m_session.Senha_Usuario,
                                    m_session.Id_Usuario);
            current_central->sync(&service);
            trace(u"after sync current_box"_s);
        }

        // The Plan's flags are copied so the prefetch asks for exactly the tables the sequential
        // walk below will read.
        if (m_connections > 1) {
            PrefetchPlan ahead;
            ahead.ucl_id = ucl_id;
            ahead.userId = m_session.Id_Usuario;
            ahead.monitoring = plan.monitoring;
            ahead.schedules = plan.schedules;
            ahead.irBlasters = plan.irBlasters;
            ahead.irBlastersAskedOnly = plan.irBlastersAskedOnly;
            ahead.passwords = plan.passwords;
            ahead.cameras = plan.cameras;
            prefetched.emplace(m_rio, m_connections);
            const std::optional<QString> error =
                prefetched->fetch(ahead, [&](int answers, int tables) {
                    m_ui.setWaitDetail(progressText(central, u"%1/%2"_s.arg(answers).arg(tables)));
                });
            // A failed prefetch stops the download before any table has been emptied.
            if (error) {
                m_ui.setWaitDetail({});
                return fail(*error);
            }
        }

        QString xml =
            fetch(u"devices"_s, ucl_id, [&](auto &p) { return p.get_tabela_dispositivos(ucl_id); });
        // From here on the central's records are replaced, whether or not the download
        // gets to its end: changes waiting in the journal go back onto the new ones.
        const auto replaced = qScopeGuard([central] { tellDownloaded(*central); });
        central->ldispositivos.Clear();
        getXmlDispositivos(central->ldispositivos, central, db, xml);
        // The loop goes over the devices just parsed, so each loads call uses a new device id.
        for (TDispositivos *device : central->ldispositivos) {
            xml = fetch(u"loads"_s, device->id,
                        [&](auto &p) { return p.get_tabela_cargas(device->id); });
            device->lcargas.Clear();
            getXmlCargas(device->lcargas, device, db, xml);
            if (plan.monitoring) {
                xml = fetch(u"monitoring"_s, device->id,
                            [&](auto &p) { return p.get_tabela_cargas_monitoramento(device->id); });
                device->lcargasMonitoramento.Clear();
                getXmlCargasMonitoramento(device->lcargasMonitoramento, device, db, xml);
            }
        }

        if (plan.schedules) {
            xml = fetch(u"schedules"_s, ucl_id,
                        [&](auto &p) { return p.get_tabela_cenas_agendamento(ucl_id); });
            central->lcenas.Clear();
            getXmlCenas(central->lcenas, central, db, xml);
            xml = fetch(u"scenes"_s, m_session.Id_Usuario, [&](auto &p) {
                return p.get_tabela_cenas_por_usuario(m_session.Id_Usuario);
            });
            // The user's scenes go into the database-wide temporary list, not into the central.
            db.lcenastemp.Clear();
            getXmlCenasUsuario(db.lcenastemp, db, xml);
            for (Tcenas *scene : central->lcenas) {
                // Each scene's steps are asked for by both the scene id and the central's link id.
                xml = fetch(u"scenes loads"_s, scene->id, [&](auto &p) {
                    return p.get_tabela_cenas_cargas_blocos(scene->id, ucl_id);
                });
                scene->lcenascargasblocos.Clear();
                getXmlCenasCargasBlocos(scene->lcenascargasblocos, scene, db, xml);
            }
        }

        if (plan.irBlastersAskedOnly)
            fetch(u"iavs"_s, ucl_id, [&](auto &p) { return p.get_tabela_iavs(ucl_id); });
        if (plan.irBlasters) {
            xml = fetch(u"iavs"_s, ucl_id, [&](auto &p) { return p.get_tabela_iavs(ucl_id); });
            central->liavs.Clear();
            getXmlIAVs(central->liavs, central, db, xml);
            for (Tiavs *blaster : central->liavs) {
                xml = fetch(u"iavs_channels"_s, blaster->id,
                            [&](auto &p) { return p.get_tabela_iavs_canais(blaster->id); });
                blaster->liavscanais.Clear();
                getXmlIAVsCanais(blaster->liavscanais, blaster, db, xml);
                // The codes are read per channel, three levels down from the central.
                for (Tiavscanais *channel : blaster->liavscanais) {
                    xml = fetch(u"iavs_irs"_s, channel->id,
                                [&](auto &p) { return p.get_tabela_iavs_irs(channel->id); });
                    channel->liavsirs.Clear();
                    getXmlIAVsIRs(channel->liavsirs, channel, db, xml);
                }
            }
        }

        xml = fetch(u"keypads"_s, ucl_id, [&](auto &p) { return p.get_tabela_keypads(ucl_id); });
        central->lkeypads.Clear();
        getXmlKeypads(central->lkeypads, central, db, xml);
        for (Tkeypad *keypad : central->lkeypads) {
            xml = fetch(u"keypads_keys"_s, keypad->id,
                        [&](auto &p) { return p.get_tabela_keypads_keys(keypad->id); });
            keypad->lkeypadkeys.Clear();
            getXmlKeypadKeys(keypad->lkeypadkeys, keypad, db, xml);
            // Only access interfaces have user codes.
            if (plan.passwords && keypad->tipo == 12) {
                xml = fetch(u"password"_s, keypad->id,
                            [&](auto &p) { return p.get_tabela_iat_senhas(keypad->id); });
                keypad->lsenhakeys.Clear();
                getXmlKeypadSenhas(keypad->lsenhakeys, keypad, db, xml);
            }
        }

        if (plan.cameras) {
            xml = fetch(u"security"_s, ucl_id,
                        [&](auto &p) { return p.get_tabela_seguranca_new(ucl_id); });
            central->lcameras.Clear();
            getXmlSegurancas(central->lcameras, central, db, xml);
        }
    } catch (const std::exception &error) {
        m_ui.setWaitDetail({});
        return fail(QString::fromUtf8(error.what()));
    }
    // Clears the pop-up's second line so a later wait does not show this central's progress.
    m_ui.setWaitDetail({});
    return true;
}

void CentralDownload::setProgressLabel(const QString &label)
{
    m_progressLabel = label;
}

QString CentralDownload::progressText(const TCentral *central, const QString &step) const
{
    // With an empty label the central's own name is shown, for example "Casa: 12/40".
    const QString who = m_progressLabel.isEmpty() ? central->nome : m_progressLabel;
    return who + u": "_s + step;
}

int userCentralLocalId(const TCentral &central, int Id_Usuario)
{
    for (const Tusercentrallocal *link : central.user_central_local_ref) {
        // The first link matching the user, this central's id and local 1 is the one returned.
        if (link->user_id == Id_Usuario && link->central_id == central.id && link->local_id == 1)
            return link->id;
    }
    return 0;
}
