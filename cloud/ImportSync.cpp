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

class ImportSweep
{
public:
    ImportSweep(TBancoDados *database, SyncService &rio, ImportSyncProgress &progress,
                const TraceFunction &trace)
        : m_db(database), m_rio(rio), m_progress(progress), m_trace(trace)
    {}

    void central(TCentral *X);
    bool inKeyUpload = false;

private:
    void trace(const QString &line)
    {
        if (m_trace)
            m_trace(line);
    }
    template <class R>
    void uploadIfModified(R *record)
    {
        if (record->modificado)
            record->sync(&m_rio);
    }
    void scenes(TCentral *X);
    void devices(TCentral *X);
    void irBlasters(TCentral *X);
    void keypads(TCentral *X);

    TBancoDados *m_db;
    SyncService &m_rio;
    ImportSyncProgress &m_progress;
    const TraceFunction &m_trace;
};

void ImportSweep::central(TCentral *X)
{
    m_progress.setProgressText(LB_SYNC_CENTRAIS);
    X->id = 0;
    if (!X->foi_migrado) {
        if (X->modificado) {
            trace(u"syncbox box: "_s + X->nome);
            X->sync(&m_rio);
        }
        X->foi_migrado = true;
    }
    const int ucl = X->ucl_id_temp;

    m_progress.setProgressText(LB_SYNC_CAMERAS);
    sortByIdDescending(X->lcameras);
    for (TCameraJSONRecognized *camera : rowsOf(X->lcameras, true)) {
        camera->CentralPai = X;
        // The import leaves the cameras without a link key; they are filed under the
        // new link like every other row of the central.
        camera->UserCentralLocal = ucl;
        if (camera->modificado) {
            trace(u"syncbox camera: "_s + camera->NomeApresentacao);
            camera->sync(&m_rio);
        }
    }

    m_progress.setProgressText(LB_SYNC_AMBIENTES);
    for (TAmbiente *room : rowsOf(X->lambientes, false)) {
        room->user_central_local_id = ucl;
        if (room->modificado) {
            trace(u"syncbox room: "_s + room->nome);
            room->sync(&m_rio);
        }
    }

    m_progress.setProgressText(LB_SYNC_CONTROLES);
    for (TControleWeb *control : rowsOf(X->lcontrolesweb, false)) {
        control->user_central_local_id = ucl;
        if (control->modificado) {
            trace(u"syncbox webcontrol: "_s + control->nome);
            control->sync(&m_rio);
        }
    }

    scenes(X);
    devices(X);
    irBlasters(X);
    keypads(X);
}

// The user's scenes are uploaded once, under the first central's link; each central then
// uploads the steps that belonged to it in the source account.
void ImportSweep::scenes(TCentral *X)
{
    m_progress.setProgressText(LB_SYNC_CENAS);
    sortByIdDescending(m_db->lcenastemp);
    for (Tcenas *S : rowsOf(m_db->lcenastemp, true)) {
        S->user_central_local_id = X->ucl_id_temp;
        S->user_id = m_rio.Id_Usuario();
        if (S->modificado && !S->foi_migrado) {
            trace(u"syncbox scene: "_s + S->nome);
            S->sync(&m_rio);
            S->foi_migrado = true;
        }
        m_progress.setProgressText(LB_SYNC_CARGAS_CENAS);
        sortByIdDescending(S->lcenascargasblocos);
        for (Tcenascargasblocos *step : rowsOf(S->lcenascargasblocos, false)) {
            step->cena_pai = S;
            step->cenas_id = S->id;
            step->user_central_local_id = X->ucl_id_temp;
            if (step->modificado && !step->foi_migrado && step->temp_ucl == X->ucl_id_old_temp) {
                trace(u"syncbox scene_loads: "_s + QString::number(step->blocos_id));
                step->sync(&m_rio);
                step->foi_migrado = true;
            }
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
        uploadIfModified(D);
        m_progress.setProgressText(LB_SYNC_CARGAS_DISPOSITIVOS);
        if (D->tipo == IrBlasterDeviceType)
            continue;
        sortByIdDescending(D->lcargas);
        for (TCargas *load : rowsOf(D->lcargas, false)) {
            load->dispositivos_id = D->id;
            load->ambientes_id = 0;
            for (const TAmbiente *room : X->lambientes) {
                if (room->temp_id == load->ambiente_id_temp) {
                    load->ambientes_id = room->id;
                    break;
                }
            }
            uploadIfModified(load);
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
        uploadIfModified(B);
        sortByIdDescending(B->liavscanais);
        for (Tiavscanais *H : rowsOf(B->liavscanais, true)) {
            H->iavs_id = B->id;
            uploadIfModified(H);
            sortByIdDescending(H->liavsirs);
            m_progress.setProgressText(LB_SYNC_BOTOES_CONTROLES);
            for (Tiavsirs *R : rowsOf(H->liavsirs, true)) {
                R->iavs_canais_id = H->id;
                R->iav_canal = H;
                uploadIfModified(R);
                for (TControleWeb *W : X->lcontrolesweb) {
                    for (TBotaoControleWeb *button : rowsOf(W->lbotoes, false)) {
                        if (button->temp_iav_ir_id != R->temp_id)
                            continue;
                        button->iav_ir_id = R->id;
                        button->controle_id = W->id;
                        button->sync(&m_rio);
                    }
                }
            }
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
        uploadIfModified(K);
        m_progress.setProgressText(LB_SYNC_BOTOES_KEYPADS);
        if (!K->lsenhakeys.isEmpty()) {
            sortByIdDescending(K->lsenhakeys);
            for (Tsenhakey *password : rowsOf(K->lsenhakeys, true)) {
                password->keypad_id = K->id;
                password->keypad_pai = K;
                uploadIfModified(password);
            }
        }
        sortByIdDescending(K->lkeypadkeys);
        for (Tkeypadkey *key : rowsOf(K->lkeypadkeys, true)) {
            key->keypad_id = K->id;
            for (const Tcenas *scene : m_db->lcenastemp) {
                if (scene->temp_id == key->funcao) {
                    key->funcao = scene->id;
                    break;
                }
            }
            inKeyUpload = true;
            uploadIfModified(key);
            inKeyUpload = false;
        }
    }
}

} // namespace

int SyncAllByCentral(TBancoDados *database, SyncService &rio, UserInteraction &ui,
                     ImportSyncProgress &progress, const TraceFunction &trace)
{
    ImportSweep sweep(database, rio, progress, trace);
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
    progress.finished();
    ui.showMessage(LB_CONFIGURACOES_COPIADAS_SUCESSO, MessageIcon::Warning, MessageButtons::Ok,
                   u""_s);
    return 0;
}
