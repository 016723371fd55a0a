#include "cloud/ImportSync.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/SyncSort.h"
#include "model/EstruturaDeDados.h"
#include "model/SyncService.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

constexpr int IrBlasterDeviceType = 4;
// Scene step kinds: a pause names nothing, an IR step names an IR channel (and in
// `valor` one of its blaster's codes), every other kind names a load.
constexpr int PauseStep = 101;
constexpr int IrStep = 4;

TIdObject *findLoad(const TCentral &X, int id)
{
    for (TDispositivos *device : X.ldispositivos) {
        for (TCargas *load : device->lcargas) {
            if (load->id == id)
                return load;
        }
    }
    return nullptr;
}

TIdObject *findChannel(const TCentral &X, int id)
{
    for (Tiavs *blaster : X.liavs) {
        for (Tiavscanais *channel : blaster->liavscanais) {
            if (channel->id == id)
                return channel;
        }
    }
    return nullptr;
}

// The copy of the source IR code `sourceId` among the codes of the channel's blaster.
Tiavsirs *copiedCode(const Tiavscanais &channel, int sourceId)
{
    const auto inChannel = [sourceId](const Tiavscanais &c) -> Tiavsirs * {
        for (Tiavsirs *code : c.liavsirs) {
            if (code->temp_id == sourceId)
                return code;
        }
        return nullptr;
    };
    if (!channel.iav_pai)
        return inChannel(channel);
    for (const Tiavscanais *sibling : channel.iav_pai->liavscanais) {
        if (Tiavsirs *code = inChannel(*sibling))
            return code;
    }
    return nullptr;
}

class ImportSweep
{
public:
    ImportSweep(TBancoDados *database, SyncService &rio, ImportSyncProgress &progress,
                ImportSweepObserver &observer, const TraceFunction &trace)
        : m_db(database), m_rio(rio), m_progress(progress), m_observer(observer), m_trace(trace)
    {}

    void central(TCentral *X);
    // Whether something was held back: a refused upload, a row left without the id it
    // needs, or a central left without link.
    bool incomplete() const { return m_heldBack > 0 || m_unlinked > 0; }
    bool inKeyUpload = false;

private:
    void trace(const QString &line)
    {
        if (m_trace)
            m_trace(line);
    }
    // Uploads a modified record; answers whether it now has an id of the logged-in
    // account, which its children and the rows that name it need.
    template <class R>
    bool upload(R *record)
    {
        if (record->modificado && send(*record) == 0)
            ++m_heldBack;
        return record->id > 0;
    }
    template <class R>
    int send(R &record)
    {
        m_observer.sending(record);
        const int answer = record.sync(&m_rio);
        m_observer.answered(record, answer);
        return answer;
    }
    void scenes(TCentral *X);
    void devices(TCentral *X);
    void irBlasters(TCentral *X);
    void sceneSteps(TCentral *X);
    void keypads(TCentral *X);
    // Gives a step the ids of the copies it names; false while one has no id.
    bool retarget(Tcenascargasblocos *step);

    TBancoDados *m_db;
    SyncService &m_rio;
    ImportSyncProgress &m_progress;
    ImportSweepObserver &m_observer;
    const TraceFunction &m_trace;
    int m_heldBack = 0;
    int m_unlinked = 0;
};

void ImportSweep::central(TCentral *X)
{
    m_progress.setProgressText(LB_SYNC_CENTRAIS);
    X->id = 0;
    if (!X->foi_migrado) {
        if (X->modificado) {
            trace(u"syncbox box: "_s + X->nome);
            if (send(*X) == 0)
                ++m_heldBack;
        }
        X->foi_migrado = true;
    }
    const int ucl = X->ucl_id_temp;
    // Without a link of its own (the central or its link was refused) every row of the
    // central would be filed under link 0: they all stay back.
    if (ucl <= 0) {
        ++m_unlinked;
        trace(u"syncbox box not linked: "_s + X->nome);
        return;
    }

    m_progress.setProgressText(LB_SYNC_CAMERAS);
    sortByIdDescending(X->lcameras);
    for (TCameraJSONRecognized *camera : rowsOf(X->lcameras, true)) {
        camera->CentralPai = X;
        // The import leaves the cameras without a link key; they are filed under the
        // new link like every other row of the central.
        camera->UserCentralLocal = ucl;
        if (camera->modificado)
            trace(u"syncbox camera: "_s + camera->NomeApresentacao);
        upload(camera);
    }

    m_progress.setProgressText(LB_SYNC_AMBIENTES);
    for (TAmbiente *room : rowsOf(X->lambientes, false)) {
        room->user_central_local_id = ucl;
        if (room->modificado)
            trace(u"syncbox room: "_s + room->nome);
        upload(room);
    }

    m_progress.setProgressText(LB_SYNC_CONTROLES);
    for (TControleWeb *control : rowsOf(X->lcontrolesweb, false)) {
        control->user_central_local_id = ucl;
        if (control->modificado)
            trace(u"syncbox webcontrol: "_s + control->nome);
        upload(control);
    }

    scenes(X);
    devices(X);
    irBlasters(X);
    sceneSteps(X);
    keypads(X);
}

// The user's scenes are uploaded once, under the link of the first central that has
// one.
void ImportSweep::scenes(TCentral *X)
{
    m_progress.setProgressText(LB_SYNC_CENAS);
    sortByIdDescending(m_db->lcenastemp);
    for (Tcenas *S : rowsOf(m_db->lcenastemp, true)) {
        S->user_central_local_id = X->ucl_id_temp;
        S->user_id = m_rio.Id_Usuario();
        if (S->modificado && !S->foi_migrado) {
            trace(u"syncbox scene: "_s + S->nome);
            upload(S);
            S->foi_migrado = true;
        }
    }
}

void ImportSweep::devices(TCentral *X)
{
    m_progress.setProgressText(LB_SYNC_DISPOSITIVOS);
    sortByIdDescending(X->ldispositivos);
    for (TDispositivos *D : rowsOf(X->ldispositivos, true)) {
        D->user_central_local_id = X->ucl_id_temp;
        D->central_pai = X;
        const bool stored = upload(D);
        m_progress.setProgressText(LB_SYNC_CARGAS_DISPOSITIVOS);
        if (D->tipo == IrBlasterDeviceType || !stored)
            continue;
        sortByIdDescending(D->lcargas);
        for (TCargas *load : rowsOf(D->lcargas, false)) {
            load->dispositivos_id = D->id;
            load->ambientes_id = 0;
            bool roomStored = true;
            for (const TAmbiente *room : X->lambientes) {
                if (room->temp_id == load->ambiente_id_temp) {
                    load->ambientes_id = room->id;
                    roomStored = room->id > 0;
                    break;
                }
            }
            if (roomStored)
                upload(load);
        }
    }
}

// Web control buttons follow the IR codes they send: each button whose source code is
// this code gets the code's new id and its control's new id, and is uploaded.
void ImportSweep::irBlasters(TCentral *X)
{
    m_progress.setProgressText(LB_SYNC_CONFIGURACOES_IR);
    sortByIdDescending(X->liavs);
    for (Tiavs *B : rowsOf(X->liavs, true)) {
        B->central_pai = X;
        B->user_central_local_id = X->ucl_id_temp;
        if (!upload(B))
            continue;
        sortByIdDescending(B->liavscanais);
        for (Tiavscanais *H : rowsOf(B->liavscanais, true)) {
            H->iavs_id = B->id;
            if (!upload(H))
                continue;
            sortByIdDescending(H->liavsirs);
            m_progress.setProgressText(LB_SYNC_BOTOES_CONTROLES);
            for (Tiavsirs *R : rowsOf(H->liavsirs, true)) {
                R->iavs_canais_id = H->id;
                R->iav_canal = H;
                if (!upload(R))
                    continue;
                for (TControleWeb *W : X->lcontrolesweb) {
                    if (W->id <= 0)
                        continue;
                    for (TBotaoControleWeb *button : rowsOf(W->lbotoes, false)) {
                        if (button->temp_iav_ir_id != R->temp_id)
                            continue;
                        button->iav_ir_id = R->id;
                        button->controle_id = W->id;
                        if (send(*button) == 0)
                            ++m_heldBack;
                    }
                }
            }
        }
    }
}

bool ImportSweep::retarget(Tcenascargasblocos *step)
{
    if (step->blocos_id == PauseStep)
        return true;
    TIdObject *target = step->carga_ou_canal_pai;
    if (!target || target->id <= 0)
        return false;
    step->carga_ou_canal_id = target->id;
    if (step->blocos_id != IrStep)
        return true;
    const auto *channel = dynamic_cast<const Tiavscanais *>(target);
    if (!channel)
        return false;
    if (Tiavsirs *code = copiedCode(*channel, step->valor)) {
        if (code->id <= 0)
            return false;
        step->valor = code->id;
    }
    return true;
}

// A step names a load or an IR channel by id, so the steps of this central go up once
// its loads and IR codes have their new ids. A step whose load or channel was not
// copied, or is still without id, stays unsent.
void ImportSweep::sceneSteps(TCentral *X)
{
    m_progress.setProgressText(LB_SYNC_CARGAS_CENAS);
    for (Tcenas *S : rowsOf(m_db->lcenastemp, true)) {
        sortByIdDescending(S->lcenascargasblocos);
        for (Tcenascargasblocos *step : rowsOf(S->lcenascargasblocos, false)) {
            step->cena_pai = S;
            step->cenas_id = S->id;
            step->user_central_local_id = X->ucl_id_temp;
            if (!step->modificado || step->foi_migrado || step->temp_ucl != X->ucl_id_old_temp)
                continue;
            if (S->id <= 0)
                continue;
            if (!retarget(step)) {
                // A step of the source account whose load or channel no longer existed
                // names nothing to copy; any other waits for an id and is reported.
                if (step->carga_ou_canal_pai)
                    ++m_heldBack;
                else
                    trace(u"syncbox scene_loads not copied: "_s + QString::number(step->blocos_id));
                continue;
            }
            trace(u"syncbox scene_loads: "_s + QString::number(step->blocos_id));
            upload(step);
            step->foi_migrado = true;
        }
    }
}

void ImportSweep::keypads(TCentral *X)
{
    m_progress.setProgressText(LB_SYNC_KEYPADS);
    sortByIdDescending(X->lkeypads);
    for (Tkeypad *K : rowsOf(X->lkeypads, true)) {
        K->central_pai = X;
        K->user_central_local_id = X->ucl_id_temp;
        const bool stored = upload(K);
        m_progress.setProgressText(LB_SYNC_BOTOES_KEYPADS);
        if (!stored)
            continue;
        if (!K->lsenhakeys.isEmpty()) {
            sortByIdDescending(K->lsenhakeys);
            for (Tsenhakey *password : rowsOf(K->lsenhakeys, true)) {
                password->keypad_id = K->id;
                password->keypad_pai = K;
                upload(password);
            }
        }
        sortByIdDescending(K->lkeypadkeys);
        for (Tkeypadkey *key : rowsOf(K->lkeypadkeys, true)) {
            key->keypad_id = K->id;
            bool sceneStored = true;
            for (const Tcenas *scene : m_db->lcenastemp) {
                if (scene->temp_id == key->funcao) {
                    sceneStored = scene->id > 0;
                    if (sceneStored)
                        key->funcao = scene->id;
                    break;
                }
            }
            if (!sceneStored)
                continue;
            inKeyUpload = true;
            upload(key);
            inKeyUpload = false;
        }
    }
}

} // namespace

void linkSceneStepsToCopies(TBancoDados &database, TCentral &X)
{
    for (Tcenas *S : database.lcenastemp) {
        for (Tcenascargasblocos *step : S->lcenascargasblocos) {
            if (step->temp_ucl != X.ucl_id_old_temp || step->blocos_id == PauseStep)
                continue;
            step->carga_ou_canal_pai = step->blocos_id == IrStep
                                           ? findChannel(X, step->carga_ou_canal_id)
                                           : findLoad(X, step->carga_ou_canal_id);
        }
    }
}

int SyncAllByCentral(TBancoDados *database, SyncService &rio, UserInteraction &ui,
                     ImportSyncProgress &progress, ImportSweepObserver &observer,
                     const TraceFunction &trace)
{
    ImportSweep sweep(database, rio, progress, observer, trace);
    try {
        for (TCentral *X : rowsOf(database->lcentrais, false))
            sweep.central(X);
    } catch (const std::exception &error) {
        QString text = SISTEMA_MENSAGEM_ERRO_SYNC;
        if (sweep.inKeyUpload)
            text += u"\r\r"_s + QString::fromUtf8(error.what());
        ui.showMessage(text, MessageIcon::Error);
        return 0;
    }
    if (sweep.incomplete()) {
        ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
        return 0;
    }
    progress.finished();
    ui.showMessage(LB_CONFIGURACOES_COPIADAS_SUCESSO, MessageIcon::Warning, MessageButtons::Ok,
                   u""_s);
    return 0;
}
