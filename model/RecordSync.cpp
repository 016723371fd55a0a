#include "model/RecordSync.h"

#include "model/EstruturaDeDados.h"
#include "model/RecordDescriptions.h"
#include "model/SyncService.h"

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Takes a record out of the table it is listed in under its parent; nothing when the
// parent is not set. The record itself stays allocated.
template <class Parent, class Table, class R>
void takeOut(Parent *parent, Table Parent::*table, R *record)
{
    if (parent)
        (parent->*table).Remove(record);
}

} // namespace

// One rule per record class: the upload operation, its arguments in the operation's
// parameter order (the first is the id to send, the server id also for a deletion), and
// where a deleted record is taken out.
template <class R>
struct SyncRule;

// The operation and arguments of a class whose fields are described (RecordDescriptions.h).
template <class R>
struct DescribedUpload
{
    static constexpr auto operation = RecordDescription<R>::operation;
    static QVariantList args(const R &r, int id, int opc)
    {
        QVariantList out;
        out.reserve(qsizetype(uploadOrder<R>.size()));
        for (int i : uploadOrder<R>) {
            if (i < 0) {
                out.append(opc);
                continue;
            }
            const RecordField<R> &field = RecordDescription<R>::fields[i];
            if (field.integer == &TIdObject::id)
                out.append(id);
            else
                field.visit(r, [&](const auto &value) { out.append(value); });
        }
        return out;
    }
};

template <>
struct SyncRule<Tusercentrallocal> : DescribedUpload<Tusercentrallocal>
{
    static void remove(Tusercentrallocal &r)
    {
        takeOut(r.bancodados_pai, &TBancoDados::lusercentrallocals, &r);
    }
};

template <>
struct SyncRule<TDispositivos> : DescribedUpload<TDispositivos>
{
    static void remove(TDispositivos &r) { takeOut(r.central_pai, &TCentral::ldispositivos, &r); }
};

template <>
struct SyncRule<Tkeypad> : DescribedUpload<Tkeypad>
{
    static void remove(Tkeypad &r) { takeOut(r.central_pai, &TCentral::lkeypads, &r); }
};

template <>
struct SyncRule<TCargas> : DescribedUpload<TCargas>
{
    static void remove(TCargas &r) { takeOut(r.dispositivo_pai, &TDispositivos::lcargas, &r); }
};

template <>
struct SyncRule<TcargasMonitoramento> : DescribedUpload<TcargasMonitoramento>
{
    static void remove(TcargasMonitoramento &r)
    {
        takeOut(r.dispositivo_pai, &TDispositivos::lcargasMonitoramento, &r);
    }
};

template <>
struct SyncRule<Tcenas> : DescribedUpload<Tcenas>
{
    // A scene of a central leaves the central's scenes; one of the logged-in user's
    // scenes, which belongs to no central, leaves the database's user scenes.
    static void remove(Tcenas &r)
    {
        if (r.central_pai)
            takeOut(r.central_pai, &TCentral::lcenas, &r);
        else
            takeOut(r.bancodados_pai, &TBancoDados::lcenastemp, &r);
    }
};

template <>
struct SyncRule<Tcenascargasblocos> : DescribedUpload<Tcenascargasblocos>
{
    static void remove(Tcenascargasblocos &r)
    {
        takeOut(r.cena_pai, &Tcenas::lcenascargasblocos, &r);
    }
};

template <>
struct SyncRule<Tiavs> : DescribedUpload<Tiavs>
{
    static void remove(Tiavs &r) { takeOut(r.central_pai, &TCentral::liavs, &r); }
};

template <>
struct SyncRule<Tiavscanais> : DescribedUpload<Tiavscanais>
{
    static void remove(Tiavscanais &r) { takeOut(r.iav_pai, &Tiavs::liavscanais, &r); }
};

template <>
struct SyncRule<Tiavsirs> : DescribedUpload<Tiavsirs>
{
    static void remove(Tiavsirs &r) { takeOut(r.iav_canal, &Tiavscanais::liavsirs, &r); }
};

template <>
struct SyncRule<Tkeypadkey> : DescribedUpload<Tkeypadkey>
{
    static void remove(Tkeypadkey &r) { takeOut(r.keypad_pai, &Tkeypad::lkeypadkeys, &r); }
};

template <>
struct SyncRule<Tsenhakey> : DescribedUpload<Tsenhakey>
{
    static void remove(Tsenhakey &r) { takeOut(r.keypad_pai, &Tkeypad::lsenhakeys, &r); }
};

template <>
struct SyncRule<TAmbiente> : DescribedUpload<TAmbiente>
{
    static void remove(TAmbiente &r) { takeOut(r.central_pai, &TCentral::lambientes, &r); }
};

template <>
struct SyncRule<TControleWeb> : DescribedUpload<TControleWeb>
{
    static void remove(TControleWeb &r) { takeOut(r.central_pai, &TCentral::lcontrolesweb, &r); }
};

template <>
struct SyncRule<TBotaoControleWeb> : DescribedUpload<TBotaoControleWeb>
{
    static void remove(TBotaoControleWeb &r)
    {
        takeOut(r.controle_pai, &TControleWeb::lbotoes, &r);
    }
};

template <>
struct SyncRule<TCameraJSONRecognized>
{
    static constexpr auto operation = "sync_security_new";
    // Zone, protection and alarm are always 0 and the code empty; the MAC travels in
    // upper case.
    static QVariantList args(const TCameraJSONRecognized &r, int id, int opc)
    {
        const TCameraJSONNetWorkNetCommon &net = r.NetWorkNetCommon;
        return {id,
                r.UserCentralLocal,
                0,
                r.IconesID,
                r.NomeApresentacao,
                r.TipoCamera,
                r.URL,
                0,
                net.HostIP,
                net.mac.toUpper(),
                r.User,
                r.Password,
                0,
                QString(),
                net.TCPPort,
                net.UDPPort,
                net.Submask,
                net.GateWay,
                net.HostName,
                net.MaxBps,
                net.MonMode,
                net.SSLPort,
                net.TCPMaxConn,
                net.TransferPlan,
                net.UseHSDownLoad ? 1 : 0,
                r.Ret,
                r.SessionID,
                opc};
    }
    static void remove(TCameraJSONRecognized &r) { takeOut(r.CentralPai, &TCentral::lcameras, &r); }
};

namespace {

std::atomic<SyncObserver *> observer{nullptr};

template <class R>
SyncRequest requestOf(const R &record)
{
    const int opc = record.synctype();
    return {QLatin1String(SyncRule<R>::operation),
            SyncRule<R>::args(record, record.uploadId(), opc), opc};
}

} // namespace

void setSyncObserver(SyncObserver *o)
{
    observer.store(o);
}

void tellDownloaded(TCentral &central)
{
    if (SyncObserver *o = observer.load())
        o->downloaded(central);
}

bool insertUnanswered(const TIdObject &record)
{
    const SyncObserver *o = observer.load();
    return o && o->insertUnanswered(record);
}

template <class R>
SyncRequest beginSync(const R &record)
{
    SyncRequest request = requestOf(record);
    if (SyncObserver *o = observer.load())
        o->sending(record, request);
    return request;
}

template <class R>
int finishSync(R &record, const SyncRequest &request, int answer)
{
    if (answer != 0) {
        // Compared before the bookkeeping below changes the id.
        const bool unchanged = requestOf(record).args == request.args;
        if (request.opc == 3) {
            record.id = record.uploadId();
            SyncRule<R>::remove(record);
        } else if (request.opc == 1 && answer > 0) {
            record.id = answer;
        }
        if (unchanged)
            record.modificado = false;
    } // else refused: the record stays pending as it is
    if (SyncObserver *o = observer.load())
        o->answered(record, request, answer);
    return answer;
}

namespace {

template <class R>
int plainSync(R &record, SyncService *rio)
{
    const SyncRequest request = beginSync(record);
    return finishSync(record, request, rio->call(request.operation, request.args));
}

// The call of a central or user upload. A deletion that does not go through (answer 0
// or an exception) stays marked and is flagged pending, also when it was made without
// the flag (a page deletes a central at once), so that it is offered again.
int callKeepingDeletion(TIdObject &record, int opc, SyncService *rio, const QString &operation,
                        const QVariantList &args)
{
    int r = 0;
    try {
        r = rio->call(operation, args);
    } catch (...) {
        if (opc == 3)
            record.modificado = true;
        throw;
    }
    if (r == 0 && opc == 3)
        record.modificado = true;
    return r;
}

// A new link of the logged-in user, owned by the database and not yet in any table.
Tusercentrallocal *newLink(TBancoDados *db, int user_id, int central_id)
{
    Tusercentrallocal *link = db->create<Tusercentrallocal>();
    link->user_id = user_id;
    link->central_id = central_id;
    link->local_id = 1;
    link->bancodados_pai = db;
    return link;
}

// Deletes every link in `links` on the service as well, in order.
void deleteLinks(const TabelaUserCentralLocal &links, SyncService *rio)
{
    for (Tusercentrallocal *link : links) {
        if (link->id > 0)
            link->id = -link->id;
        if (link->id < 0)
            link->sync(rio);
    }
}

} // namespace

#define KIVO_PLAIN_SYNC(R)                                                                         \
    template SyncRequest beginSync<R>(const R &);                                                  \
    template int finishSync<R>(R &, const SyncRequest &, int);                                     \
    int R::sync(SyncService *rio)                                                                  \
    {                                                                                              \
        return plainSync(*this, rio);                                                              \
    }

KIVO_PLAIN_SYNC(Tusercentrallocal)
KIVO_PLAIN_SYNC(TDispositivos)
KIVO_PLAIN_SYNC(Tkeypad)
KIVO_PLAIN_SYNC(TCargas)
KIVO_PLAIN_SYNC(TcargasMonitoramento)
KIVO_PLAIN_SYNC(Tcenas)
KIVO_PLAIN_SYNC(Tcenascargasblocos)
KIVO_PLAIN_SYNC(Tiavs)
KIVO_PLAIN_SYNC(Tiavscanais)
KIVO_PLAIN_SYNC(Tiavsirs)
KIVO_PLAIN_SYNC(Tkeypadkey)
KIVO_PLAIN_SYNC(Tsenhakey)
KIVO_PLAIN_SYNC(TAmbiente)
KIVO_PLAIN_SYNC(TControleWeb)
KIVO_PLAIN_SYNC(TBotaoControleWeb)
KIVO_PLAIN_SYNC(TCameraJSONRecognized)

#undef KIVO_PLAIN_SYNC

Tusercentrallocal *userLinkOf(const TCentral &central, int userId)
{
    for (Tusercentrallocal *link : central.user_central_local_ref) {
        if (link->user_id == userId && link->central_id == central.id && link->id > 0)
            return link;
    }
    return nullptr;
}

Tusercentrallocal *newCentralLink(TCentral &central, int userId)
{
    if (!central.bancodados_pai)
        return nullptr;
    return newLink(central.bancodados_pai, userId, central.id);
}

void listCentralLink(TCentral &central, Tusercentrallocal *link)
{
    central.ucl_id_temp = link->id;
    central.bancodados_pai->lusercentrallocals.Add(link);
    central.user_central_local_ref.Add(link);
}

// A new central is filed under a new link of the logged-in user, created and uploaded
// right after the central; a deleted central takes its links with it on the service.
// The central's answer is returned even when its link was refused: the caller tells that
// case by `ucl_id_temp` still being 0 (and no link in `user_central_local_ref`); the
// next upload sweep of the central creates the link then.
int TCentral::sync(SyncService *rio)
{
    const int opc = synctype();
    const int r = callKeepingDeletion(*this, opc, rio, u"sync_central"_s,
                                      {uploadId(), icones_id, indice, mac, nome, versao_firmware,
                                       opc, rio->Nome_Usuario(), rio->Senha_Usuario(), ordem});
    if (r == 0)
        return 0;
    if (opc == 3) {
        id = uploadId();
        takeOut(bancodados_pai, &TBancoDados::lcentrais, this);
        deleteLinks(user_central_local_ref, rio);
    } else if (opc == 1) {
        if (r > 0)
            id = r;
        Tusercentrallocal *link = newCentralLink(*this, rio->Id_Usuario());
        if (link && link->sync(rio) != 0)
            listCentralLink(*this, link);
    }
    modificado = false;
    return r;
}

// As the central: a new user gets a link of the logged-in user naming the new user's id
// as its central id; a deleted user takes its links with it on the service.
int Tusuario::sync(SyncService *rio)
{
    const int opc = synctype();
    const int r =
        callKeepingDeletion(*this, opc, rio, QLatin1String(DescribedUpload<Tusuario>::operation),
                            DescribedUpload<Tusuario>::args(*this, uploadId(), opc));
    if (r == 0)
        return 0;
    if (opc == 3) {
        id = uploadId();
        takeOut(bancodados_pai, &TBancoDados::lusuarios, this);
        deleteLinks(user_central_local_ref, rio);
    } else if (opc == 1) {
        if (r > 0)
            id = r;
        if (bancodados_pai) {
            Tusercentrallocal *link = newLink(bancodados_pai, rio->Id_Usuario(), id);
            if (link->sync(rio) != 0) {
                bancodados_pai->lusercentrallocals.Add(link);
                user_central_local_ref.Add(link);
            }
        }
    }
    modificado = false;
    return r;
}

int Tusuario::syncLang(SyncService *rio)
{
    if (synctype() != 2 || id < 1)
        return 0;
    const int r = rio->call(u"sync_user_lang"_s, {id, def_lang});
    if (r != 0)
        modificado = false;
    return r;
}

int Tusuario::syncUpdate(SyncService *rio)
{
    const int opc = synctype();
    if (opc != 2 || id <= 0)
        return 0;
    const int r = rio->call(
        u"sync_user_client_update"_s,
        {id,        user_id,    nome,   email_antigo, email,   nomecadastro, senha, administrador,
         bairro,    logradouro, numero, complemento,  cidade,  uf,           pais,  cep,
         telefone1, telefone2,  client, opc,          def_lang});
    if (r != 0)
        modificado = false;
    return r;
}
