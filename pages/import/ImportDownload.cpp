/*
 * Pulls a whole source account from the web service into a fresh temporary TBancoDados and turns
 * each downloaded row into a new record (id 0, modified) for the import sweep; it also identifies
 * the source login and gives the copied centrals their sending orders. SourceDownload::run drives
 * the download: the user row, the scenes with their steps, the user-central links, the centrals,
 * and then, for each link, the web controls, rooms, devices, IR blasters, keypads and cameras.
 * Each child table is fetched with its parent's source id before that id is reset to 0. Many rows
 * keep their source ids in temp_ fields so later steps can match the copies to their originals.
 * run moves the database out, so each SourceDownload serves one run.
 */
#include "pages/import/ImportDownload.h"

#include "app/MD5String.h"
#include "app/Messages.h"
#include "cloud/ImportSync.h"
#include "cloud/kivoventrixPortType.h"
#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"

#include <algorithm>
#include <vector>

namespace {

// Holds the service client, the source login and the progress callback by reference, so all three
// must outlive the object. downloadSourceAccount builds the object and runs it within one
// expression.
class SourceDownload
{
public:
    // The temporary database's session belongs to the logged-in user, not to the source account
    // being copied.
    SourceDownload(SoapClient &rio, const SourceLogin &source, int loggedInUserId,
                   const std::function<void(const QString &)> &progress)
        : m_rio(rio), m_source(source), m_loggedIn(loggedInUserId), m_progress(progress),
          m_db(std::make_unique<TBancoDados>(SessionDefaults{loggedInUserId, 0}))
    {}

    std::unique_ptr<TBancoDados> run();

private:
    // A new port object for every request, bound to m_rio; each service call below goes through
    // one.
    std::unique_ptr<kivoventrixPortType> port() { return GetkivoventrixPortType(true, {}, &m_rio); }
    // An empty callback, such as the one resumeImports passes, silences the stage texts.
    void progress(const QString &text)
    {
        if (m_progress)
            m_progress(text);
    }
    Tusuario *user();
    void scenes();
    void centrals(Tusuario *tempcurrentusuario);
    void link(Tusercentrallocal *L);
    void webControls(TCentral *X, int ucl);
    void rooms(TCentral *X, int ucl);
    void devices(TCentral *X, int ucl);
    void irBlasters(TCentral *X, int ucl);
    void keypads(TCentral *X, int ucl);
    void cameras(TCentral *X, int ucl);

    SoapClient &m_rio;
    const SourceLogin &m_source;
    int m_loggedIn;
    const std::function<void(const QString &)> &m_progress;
    std::unique_ptr<TBancoDados> m_db;
};

// The links must be downloaded before centrals() wires them to their centrals. The scenes come
// first because link() points their steps at each central's loads and IR channels. If the source
// user row is missing, only the scenes, the links and the central rows are downloaded, and nothing
// is filed under any central.
std::unique_ptr<TBancoDados> SourceDownload::run()
{
    Tusuario *tempcurrentusuario = user();
    scenes();
    getXmlUserCentralLocal(m_db->lusercentrallocals, *m_db,
                           port()->get_user_central_local(m_source.nome, m_source.senha));
    centrals(tempcurrentusuario);
    if (tempcurrentusuario) {
        for (Tusercentrallocal *L : tempcurrentusuario->user_central_local_ref)
            link(L);
    }
    // After this the object no longer holds a database, so run is meant for a single call.
    return std::move(m_db);
}

Tusuario *SourceDownload::user()
{
    getXmlUsuarios(m_db->lusuarios, *m_db, port()->get_um_usuario(m_source.idUsuarioMigrador));
    // getIndexById gives a negative row when the service returned no such user; the resulting null
    // skips all per-link downloading in run.
    const int row = m_db->lusuarios.getIndexById(m_source.idUsuarioMigrador);
    return row >= 0 ? m_db->lusuarios.Items(row) : nullptr;
}

void SourceDownload::scenes()
{
    progress(LB_COPIANDO_CENAS);
    m_db->lcenastemp.Clear();
    getXmlCenasUsuario(m_db->lcenastemp, *m_db,
                       port()->get_tabela_cenas_por_usuario(m_source.idUsuarioMigrador));
    progress(LB_COPIANDO_CARGAS_CENAS);
    // Each scene's steps are fetched with the scene's source id, which is why S->id is reset only
    // after the step loop. Example: a scene with source id 42 and two steps ends with temp_id 42
    // and id 0, and both of its steps end with id 0 and cenas_id 0, each keeping its source link
    // id in temp_ucl.
    for (Tcenas *S : m_db->lcenastemp) {
        S->user_central_local_id = 0;
        S->user_id = m_loggedIn;
        S->lcenascargasblocos.Clear();
        getXmlCenasCargasBlocos(S->lcenascargasblocos, S, *m_db,
                                port()->get_tabela_cenas_cargas_blocos(S->id, -1));
        for (Tcenascargasblocos *step : S->lcenascargasblocos) {
            step->id = 0;
            step->modificado = true;
            step->cenas_id = 0;
            step->temp_ucl = step->user_central_local_id;
            step->user_central_local_id = 0;
        }
        S->temp_id = S->id;
        S->id = 0;
        S->modificado = true;
    }
}

// Links and centrals are matched as the login matches them.
void SourceDownload::centrals(Tusuario *tempcurrentusuario)
{
    progress(LB_COPIANDO_CENTRAIS);
    getXmlCentral(
        m_db->lcentrais, *m_db,
        port()->get_tabela_centrais(m_source.idUsuarioMigrador, m_source.nome, m_source.senha));
    if (!tempcurrentusuario)
        return;
    // Every downloaded link is listed under the source user, even a link whose central the service
    // did not return; link() skips such a link when its central_ref is null. If two centrals share
    // an id, the link is listed under both but its central_ref ends at the later one.
    for (Tusercentrallocal *L : m_db->lusercentrallocals) {
        tempcurrentusuario->user_central_local_ref.Add(L);
        for (TCentral *central : m_db->lcentrais) {
            if (central->id != L->central_id)
                continue;
            central->user_central_local_ref.Add(L);
            L->usuario_ref = tempcurrentusuario;
            L->central_ref = central;
        }
    }
}

void SourceDownload::link(Tusercentrallocal *L)
{
    TCentral *X = L->central_ref;
    // A link whose central the service did not list has nothing to copy into.
    if (!X)
        return;
    // Every per-central table is fetched by the source link id. ucl_id_old_temp keeps that id on
    // the central after the link's own id is reset at the end.
    const int ucl = L->id;
    X->ucl_id_old_temp = ucl;
    webControls(X, ucl);
    rooms(X, ucl);
    devices(X, ucl);
    irBlasters(X, ucl);
    // Scene steps name the loads and IR channels by id: point them at the rows of this
    // central while those still carry their source ids.
    linkSceneStepsToCopies(*m_db, *X);
    for (TDispositivos *D : X->ldispositivos) {
        for (TCargas *load : D->lcargas)
            load->id = 0;
    }
    for (Tiavs *B : X->liavs) {
        for (Tiavscanais *H : B->liavscanais)
            H->id = 0;
    }
    keypads(X, ucl);
    cameras(X, ucl);
    X->temp_id = X->id;
    X->id = 0;
    X->modificado = true;
    // The link keeps its source id only in temp_id; its user and central ids are cleared with it.
    L->temp_id = L->id;
    L->id = 0;
    L->user_id = 0;
    L->central_id = 0;
    L->modificado = true;
}

void SourceDownload::webControls(TCentral *X, int ucl)
{
    progress(LB_COPIANDO_CONTROLES);
    X->lcontrolesweb.Clear();
    getXmlControlesWeb(X->lcontrolesweb, X, *m_db, port()->get_tabela_controles_web(ucl));
    // Buttons are fetched by the control's source id before that id is reset. Each button records
    // the source ids of itself, its control, its link and its IR code; temp_iav_ir_id is what
    // codeCopyOf in the import journal compares with an IR code's temp_id.
    for (TControleWeb *W : X->lcontrolesweb) {
        progress(LB_COPIANDO_BOTOES_CONTROLES);
        W->lbotoes.Clear();
        getXmlBotoesControleWeb(W->lbotoes, W, *m_db, port()->get_tabela_botoes_controle(W->id));
        for (TBotaoControleWeb *button : W->lbotoes) {
            button->temp_id = button->id;
            button->temp_controle_id = button->controle_id;
            button->temp_ucl = W->user_central_local_id;
            button->temp_iav_ir_id = button->iav_ir_id;
            button->id = 0;
            button->modificado = true;
        }
        W->temp_id = W->id;
        W->temp_ucl = W->user_central_local_id;
        W->id = 0;
        W->modificado = true;
    }
}

void SourceDownload::rooms(TCentral *X, int ucl)
{
    progress(LB_COPIANDO_AMBIENTES);
    X->lambientes.Clear();
    getXmlAmbientes(X->lambientes, X, *m_db, port()->get_tabela_ambientes(ucl));
    for (TAmbiente *room : X->lambientes) {
        room->temp_ucl = ucl;
        room->temp_id = room->id;
        room->id = 0;
        room->modificado = true;
    }
}

// Loads keep their source ids until the scene steps have been pointed at them.
void SourceDownload::devices(TCentral *X, int ucl)
{
    progress(LB_COPIANDO_DISPOSITIVOS);
    X->ldispositivos.Clear();
    getXmlDispositivos(X->ldispositivos, X, *m_db, port()->get_tabela_dispositivos(ucl));
    // Loads and monitoring channels are fetched by the device's source id before D->id is reset.
    // Both remember their room's source id in ambiente_id_temp. Monitoring channels lose their own
    // id at once, while loads keep theirs until link() has run the scene linking.
    for (TDispositivos *D : X->ldispositivos) {
        progress(LB_COPIANDO_CARGAS);
        D->lcargas.Clear();
        getXmlCargas(D->lcargas, D, *m_db, port()->get_tabela_cargas(D->id));
        D->lcargasMonitoramento.Clear();
        getXmlCargasMonitoramento(D->lcargasMonitoramento, D, *m_db,
                                  port()->get_tabela_cargas_monitoramento(D->id));
        for (TcargasMonitoramento *channel : D->lcargasMonitoramento) {
            channel->id = 0;
            channel->modificado = true;
            channel->dispositivos_id = 0;
            channel->ambiente_id_temp = channel->ambientes_id;
            channel->ambientes_id = 0;
        }
        for (TCargas *load : D->lcargas) {
            load->modificado = true;
            load->dispositivos_id = 0;
            load->ambiente_id_temp = load->ambientes_id;
            load->ambientes_id = 0;
        }
        D->id = 0;
        D->user_central_local_id = 0;
        D->modificado = true;
    }
}

// IR channels keep their source ids until the scene steps have been pointed at them.
void SourceDownload::irBlasters(TCentral *X, int ucl)
{
    progress(LB_COPIANDO_CONTROLES);
    X->liavs.Clear();
    getXmlIAVs(X->liavs, X, *m_db, port()->get_tabela_iavs(ucl));
    // Channels are fetched by the blaster's source id and codes by each channel's source id, all
    // before any of those ids is reset. The second loop then clears the parent references, and
    // each code keeps its own and its channel's source ids in temp_id and temp_canais_id.
    for (Tiavs *B : X->liavs) {
        B->user_central_local_id = 0;
        B->liavscanais.Clear();
        getXmlIAVsCanais(B->liavscanais, B, *m_db, port()->get_tabela_iavs_canais(B->id));
        progress(LB_COPIANDO_BOTOES_CONTROLES);
        for (Tiavscanais *H : B->liavscanais) {
            H->liavsirs.Clear();
            getXmlIAVsIRs(H->liavsirs, H, *m_db, port()->get_tabela_iavs_irs(H->id));
        }
        for (Tiavscanais *H : B->liavscanais) {
            H->iavs_id = 0;
            for (Tiavsirs *code : H->liavsirs) {
                code->temp_id = code->id;
                code->id = 0;
                code->temp_canais_id = code->iavs_canais_id;
                code->modificado = true;
                code->iavs_canais_id = 0;
            }
            H->modificado = true;
        }
        B->id = 0;
        B->modificado = true;
    }
}

// Keypad passwords are not copied.
void SourceDownload::keypads(TCentral *X, int ucl)
{
    progress(LB_COPIANDO_KEYPADS);
    X->lkeypads.Clear();
    getXmlKeypads(X->lkeypads, X, *m_db, port()->get_tabela_keypads(ucl));
    progress(LB_COPIANDO_BOTOES_KEYPADS);
    // Keys are fetched by the keypad's source id before K->id is reset.
    for (Tkeypad *K : X->lkeypads) {
        K->user_central_local_id = 0;
        K->lkeypadkeys.Clear();
        getXmlKeypadKeys(K->lkeypadkeys, K, *m_db, port()->get_tabela_keypads_keys(K->id));
        for (Tkeypadkey *key : K->lkeypadkeys) {
            key->id = 0;
            key->modificado = true;
            key->keypad_id = 0;
        }
        K->id = 0;
        K->modificado = true;
    }
}

void SourceDownload::cameras(TCentral *X, int ucl)
{
    progress(LB_AGUARDE_PROXIMO_PASSO);
    X->lcameras.Clear();
    getXmlSegurancas(X->lcameras, X, *m_db, port()->get_tabela_seguranca_new(ucl));
    // The link a camera is filed under sits in UserCentralLocal, which is cleared here like the
    // other rows' link ids.
    for (TCameraJSONRecognized *camera : X->lcameras) {
        camera->UserCentralLocal = 0;
        camera->id = 0;
        camera->modificado = true;
    }
}

} // namespace

// Example: if the service stores the password undigested, the digest lookup returns 0, the second
// lookup returns the id, and senha becomes the typed text. When both lookups return 0,
// idUsuarioMigrador stays 0 and senha keeps the digest.
SourceLogin identifySourceUser(SoapClient &HTTPRIO1, const QString &nome,
                               const QString &senhaDigitada)
{
    SourceLogin source;
    source.nome = nome;
    source.senha = MD5String(senhaDigitada).toLower();
    const auto port = GetkivoventrixPortType(true, {}, &HTTPRIO1);
    source.idUsuarioMigrador = port->get_usuario_id(source.nome, source.senha);
    if (source.idUsuarioMigrador == 0) {
        source.idUsuarioMigrador = port->get_usuario_id(source.nome, senhaDigitada);
        if (source.idUsuarioMigrador != 0)
            source.senha = senhaDigitada;
    }
    return source;
}

std::unique_ptr<TBancoDados>
downloadSourceAccount(SoapClient &HTTPRIO1, const SourceLogin &source, int loggedInUserId,
                      const std::function<void(const QString &)> &progress)
{
    return SourceDownload(HTTPRIO1, source, loggedInUserId, progress).run();
}

// Because the maximum starts at 0, an account with no centrals, or with only non-positive orders,
// yields 0.
int highestCentralOrder(SoapClient &HTTPRIO1, int idUsuario, const QString &nome,
                        const QString &senha)
{
    TBancoDados scratch;
    getXmlCentral(
        scratch.lcentrais, scratch,
        GetkivoventrixPortType(true, {}, &HTTPRIO1)->get_tabela_centrais(idUsuario, nome, senha));
    int highest = 0;
    for (const TCentral *central : scratch.lcentrais)
        highest = std::max(highest, central->ordem);
    return highest;
}

// The pointers are sorted in a separate vector, so the order of temp.lcentrais is unchanged and
// only ordem is rewritten. Example: highest 97 and copies with orders 5, 2, 5 in list order sort
// to 2, 5, 5 and receive 98, 99, 99, because every step is capped at kHighestOrder. A negative
// highest is clamped to 0, so the first copy then gets 1.
void orderCopiesAfter(TBancoDados &temp, int highest)
{
    constexpr int kHighestOrder = 99;
    std::vector<TCentral *> copies(temp.lcentrais.begin(), temp.lcentrais.end());
    std::stable_sort(copies.begin(), copies.end(),
                     [](const TCentral *a, const TCentral *b) { return a->ordem < b->ordem; });
    int next = std::clamp(highest, 0, kHighestOrder);
    for (TCentral *central : copies) {
        next = std::min(next + 1, kHighestOrder);
        central->ordem = next;
    }
}
