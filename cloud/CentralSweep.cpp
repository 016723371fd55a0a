/*
 * Uploads one central's modified rows to the sync service, table by table, either one call at a
 * time (walk) or level by level with several calls at once (walkByLevels). Both paths pass each
 * row through readyToUpload(), which files it under its parent and decides whether it goes. walk()
 * then calls upload() per row, while walkByLevels() wraps each row in LevelRow closures that
 * uploadLevel() runs in batches. The state reset in run() is shared by every step of one sweep.
 * m_fileUnder and m_unfiledWait get their values only in ensureLink(), which both walks call
 * first, so fileRow() sees the link's outcome for every row of the central.
 */
#include "cloud/CentralSweep.h"

#include "cloud/CallPool.h"
#include "cloud/SyncSort.h"
#include "model/EstruturaDeDados.h"
#include "model/RecordSync.h"

#include <algorithm>
#include <exception>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Devices of this tipo have their loads skipped in both walks; the device row itself is still
// uploaded.
constexpr int IrBlasterDeviceType = 4;

// Sorts a table by id (highest first) and answers its rows from the end.
template <class T>
QList<T *> sortedRows(TMyList<T> &table)
{
    // The returned list is a separate list of pointers, so rows added to or taken out of the table
    // later are not reflected in it; this is why readyToUpload() checks IndexOf again for each
    // row.
    sortByIdDescending(table);
    return rowsOf(table, true);
}

// Points a row of the central at it; answers the field of the link the row is filed under.
int &attachToCentral(TCentral *C, TCameraJSONRecognized *camera)
{
    // Camera rows name these fields differently; the template overload below covers every other
    // row type of the central.
    camera->CentralPai = C;
    return camera->UserCentralLocal;
}

template <class R>
int &attachToCentral(TCentral *C, R *row)
{
    // Returns a reference so that fileRow() can write the link id straight into the row.
    row->central_pai = C;
    return row->user_central_local_id;
}

// Copies a parent's ids into its child before the child is uploaded.
void copyParentIds(TDispositivos *D, TCargas *load)
{
    // Both walks call this only for children of a parent whose children flag is true, which
    // requires a positive id, so the copied id is a server id.
    load->dispositivos_id = D->id;
}

void copyParentIds(Tiavs *B, Tiavscanais *H)
{
    H->iavs_id = B->id;
}

void copyParentIds(Tiavscanais *H, Tiavsirs *code)
{
    code->iavs_canais_id = H->id;
    code->iav_canal = H;
}

void copyParentIds(Tkeypad *K, Tsenhakey *password)
{
    password->keypad_id = K->id;
    password->keypad_pai = K;
}

void copyParentIds(Tkeypad *K, Tkeypadkey *key)
{
    key->keypad_id = K->id;
}

// The trace line written before a row is uploaded; two of them differ between the sweeps.
using Texts = CentralSweep::Texts;

QString traceLine(const TCameraJSONRecognized *camera, Texts)
{
    return u"sync camera: "_s + camera->NomeApresentacao;
}

QString traceLine(const TDispositivos *D, Texts)
{
    return u"sync device: "_s + D->nome;
}

QString traceLine(const TCargas *load, Texts)
{
    return u"sync load: "_s + load->nome;
}

QString traceLine(const Tiavs *B, Texts)
{
    return u"sync iav: "_s + B->nome;
}

QString traceLine(const Tiavscanais *H, Texts)
{
    return u"sync iav_channel: "_s + H->nome;
}

QString traceLine(const Tiavsirs *code, Texts texts)
{
    return (texts == Texts::SyncAllInternal ? u"sync iav_ir: "_s : u"sync iavir: "_s) + code->nome;
}

QString traceLine(const Tkeypad *K, Texts)
{
    return u"sync keypad: "_s + K->nome;
}

QString traceLine(const Tsenhakey *, Texts)
{
    return u"sync password"_s;
}

QString traceLine(const Tkeypadkey *key, Texts texts)
{
    // Only the SyncAllInternal text puts a separator before the key number; in the SyncAll text
    // the number follows directly.
    return (texts == Texts::SyncAllInternal ? u"sync keypad_key: "_s : u"sync keypad_key"_s) +
           QString::number(key->key);
}

// A page took a new row out of its table while it was being inserted; it now exists on
// the service, so it goes back into its table as a deletion. Answers whether it did.
template <class R, class Table>
bool putBackAsDeletion(Table &table, R *row, const SyncRequest &request, int answer)
{
    // Three conditions must all hold: the request was an insertion (opc 1), the service answered
    // positively, and the row is no longer in its table. Negating the id turns it into a pending
    // deletion, e.g. id 57 goes back as -57 and modified, which is exactly what sendDeletion()'s
    // check accepts.
    if (request.opc != 1 || answer <= 0 || table.IndexOf(row) >= 0)
        return false;
    row->id = -row->id;
    row->modificado = true;
    table.Add(row);
    return true;
}

} // namespace

// The service is held by reference and must outlive the sweep; the RecordAccess is kept by value.
CentralSweep::CentralSweep(SyncService &service, RecordAccess access, TraceFunction trace,
                           Texts texts)
    : m_service(service), m_access(access), m_trace(std::move(trace)), m_texts(texts)
{}

// One row of a level, with what the sweep does to it on the record side.
struct CentralSweep::LevelRow
{
    // Makes the id copies; the request when the row is still in its table, may go now and
    // is modified (after its trace line). Sets whether its children may be walked. A new
    // row whose insert went out before without an answer gets no request but what
    // identifies it (see RecordAccess::beginUpload), and `found` builds its request once
    // it was looked for.
    std::function<std::optional<SyncRequest>(bool &parentOfChildren,
                                             std::optional<RowIdentity> &unanswered)>
        begin;
    // Used only when begin filled in `unanswered`, with what findRow() returned for that identity.
    std::function<SyncRequest(int found)> found;
    // Books the answer; true when a page had taken the new row out of its table meanwhile
    // and it went back in as a deletion.
    std::function<bool(const SyncRequest &, int)> finish;
    // Read after finish, inside book(), to decide whether the row's children are walked.
    std::function<bool()> hasServerId;
    std::function<void()> deleteDropped; // sends that deletion
    bool key = false;                    // a keypad key: its error message is shown
};

void CentralSweep::setConnections(int connections)
{
    // A count of 0 or less walks one record at a time; 20 gives 8 connections.
    m_connections = std::clamp(connections, 1, 8);
}

std::optional<SweepFailure> CentralSweep::run(TCentral *C)
{
    // The per-sweep state is reset so that one CentralSweep can sweep several centrals in turn; a
    // leftover m_fileUnder would file the next central's rows under the previous central's link.
    m_inKeyUpload = false;
    m_refused = 0;
    m_fileUnder = 0;
    m_unfiledWait = false;
    std::optional<SweepFailure> failure;
    try {
        if (m_connections > 1)
            walkByLevels(C);
        else
            walk(C);
    } catch (const RecordAccess::Stopped &) {
        // Stopped is rethrown as it is, so it is never turned into a SweepFailure, and the
        // refusals counted so far are not reported.
        throw;
    } catch (const std::exception &error) {
        // m_inKeyUpload still holds what the failing step set, because the throw skipped step()'s
        // reset; uploadLevel() sets it for the failing row before rethrowing.
        failure = SweepFailure{m_inKeyUpload, QString::fromUtf8(error.what())};
    }
    if (m_refused > 0) {
        if (!failure)
            failure = SweepFailure{false, u"the service refused %1 upload(s)"_s.arg(m_refused)};
        // When an exception already failed the sweep, its message is kept and only the count is
        // added, e.g. an error after 2 refusals gives that error with refused 2.
        failure->refused = m_refused;
    }
    return failure;
}

template <class R>
void CentralSweep::upload(R *row, const std::function<bool()> &before,
                          const std::function<void(const SyncRequest &, int)> &after)
{
    // An answer of 0 is a refusal: it is counted, and the walk goes on.
    if (m_access.upload(row, m_service, before, after) == 0)
        ++m_refused;
}

template <class R>
bool CentralSweep::prepare(TCentral *C, R *row) const
{
    // Central rows are filed under a user link, and fileRow() decides whether they may go now.
    return fileRow(attachToCentral(C, row), *row);
}

template <class Parent, class R>
bool CentralSweep::prepare(Parent *parent, R *row) const
{
    // Child rows may always go once their ids are copied; their parent's filing was already
    // checked.
    copyParentIds(parent, row);
    return true;
}

template <class R, class Parent, class Table>
bool CentralSweep::readyToUpload(Table &table, Parent *parent, R *row, bool &parentOfChildren)
{
    // A row that left its table after the snapshot is neither uploaded nor walked into, since the
    // caller's children flag starts false.
    if (table.IndexOf(row) < 0 || !prepare(parent, row))
        return false;
    // Set before the modified check, so an unmodified row with a server id still opens its
    // children, e.g. an untouched device whose loads changed.
    parentOfChildren = row->id > 0;
    if (!row->modificado)
        return false;
    if (m_trace)
        m_trace(traceLine(row, m_texts));
    return true;
}

template <class R, class Table>
void CentralSweep::sendDeletion(Table &table, R *row)
{
    // The check runs again at upload time: nothing is sent if the row has left its table or is no
    // longer a modified negative id.
    upload(row, [&] { return row->id < 0 && row->modificado && table.IndexOf(row) >= 0; }, {});
}

template <class R, class Parent, class Table>
bool CentralSweep::step(Table &table, Parent *parent, R *row)
{
    // Kept for the length of the upload so an exception escaping it is reported as a keypad key
    // failure; on an exception the reset below is skipped.
    m_inKeyUpload = std::is_same_v<R, Tkeypadkey>;
    bool parentOfChildren = false;
    bool dropped = false;
    upload(
        row, [&] { return readyToUpload(table, parent, row, parentOfChildren); },
        [&](const SyncRequest &request, int answer) {
            // The answer may have given the row its server id, so the children flag is read again.
            parentOfChildren = row->id > 0;
            // The deletion is sent at once (and stays pending in the table if it fails).
            if (putBackAsDeletion(table, row, request, answer)) {
                dropped = true;
                parentOfChildren = false;
            }
        });
    if (dropped)
        sendDeletion(table, row);
    m_inKeyUpload = false;
    return parentOfChildren;
}

bool CentralSweep::fileRow(int &ucl, TIdObject &row) const
{
    if (ucl > 0)
        return true;
    // A row under no link takes the link this sweep created and is marked modified so it is sent
    // with it, e.g. ucl 0 becomes 31 when ensureLink() got id 31.
    if (m_fileUnder > 0) {
        ucl = m_fileUnder;
        row.modificado = true;
        return true;
    }
    // With no link created here, the row goes as it is unless the link's insert came back without
    // an id; then it waits.
    return !m_unfiledWait;
}

void CentralSweep::ensureLink(TCentral *C)
{
    const int userId = m_service.Id_Usuario();
    Tusercentrallocal *link = nullptr;
    m_access.run([&] {
        // Only a stored central (positive id) with a known user gets a link, and only when that
        // user has none yet.
        if (C->id > 0 && userId > 0 && !userLinkOf(*C, userId)) {
            link = newCentralLink(*C, userId);
            if (link && m_trace)
                m_trace(u"sync user_central_local: "_s + C->nome);
        }
    });
    // No link made: m_fileUnder stays 0 and m_unfiledWait false, so fileRow() lets rows under no
    // link go unchanged.
    if (!link)
        return;
    upload(link, {}, [&](const SyncRequest &, int) {
        // Only an answered link is listed on the central and used for filing; otherwise rows under
        // no link wait for a later sweep.
        if (link->id > 0) {
            listCentralLink(*C, link);
            m_fileUnder = link->id;
        } else {
            m_unfiledWait = true;
        }
    });
}

void CentralSweep::walk(TCentral *C)
{
    QList<TCameraJSONRecognized *> cameras;
    QList<TDispositivos *> devices;
    // The link comes first so every central row below is filed against its outcome.
    ensureLink(C);
    m_access.run([&] {
        cameras = sortedRows(C->lcameras);
        devices = sortedRows(C->ldispositivos);
    });

    for (TCameraJSONRecognized *camera : cameras)
        step(C->lcameras, C, camera);

    for (TDispositivos *D : devices) {
        // A device that was refused, left its table, or was held back by fileRow() has its loads
        // left alone.
        if (!step(C->ldispositivos, C, D))
            continue;
        QList<TCargas *> loads;
        m_access.run([&] {
            if (D->tipo == IrBlasterDeviceType)
                return;
            sortByIdDescending(D->lcargas);
            loads = rowsOf(D->lcargas, false);
        });
        for (TCargas *load : loads)
            step(D->lcargas, D, load);
    }

    QList<Tiavs *> blasters;
    m_access.run([&] { blasters = sortedRows(C->liavs); });
    for (Tiavs *B : blasters) {
        if (!step(C->liavs, C, B))
            continue;
        QList<Tiavscanais *> channels;
        m_access.run([&] { channels = sortedRows(B->liavscanais); });
        for (Tiavscanais *H : channels) {
            if (!step(B->liavscanais, B, H))
                continue;
            QList<Tiavsirs *> codes;
            m_access.run([&] { codes = sortedRows(H->liavsirs); });
            for (Tiavsirs *code : codes)
                step(H->liavsirs, H, code);
        }
    }

    QList<Tkeypad *> keypads;
    m_access.run([&] { keypads = sortedRows(C->lkeypads); });
    for (Tkeypad *K : keypads) {
        if (!step(C->lkeypads, C, K))
            continue;
        QList<Tsenhakey *> passwords;
        QList<Tkeypadkey *> keys;
        m_access.run([&] {
            if (!K->lsenhakeys.isEmpty())
                passwords = sortedRows(K->lsenhakeys);
        });
        for (Tsenhakey *password : passwords)
            step(K->lsenhakeys, K, password);
        m_access.run([&] { keys = sortedRows(K->lkeypadkeys); });
        for (Tkeypadkey *key : keys)
            step(K->lkeypadkeys, K, key);
    }
}

template <class R, class Parent, class Table>
CentralSweep::LevelRow CentralSweep::levelRow(Table &table, Parent *parent, R *row)
{
    LevelRow out;
    out.begin = [this, &table, parent,
                 row](bool &parentOfChildren,
                      std::optional<RowIdentity> &unanswered) -> std::optional<SyncRequest> {
        if (!readyToUpload(table, parent, row, parentOfChildren))
            return std::nullopt;
        // Builds either the request or, for an insert sent before without answer, only its
        // identity in `unanswered`.
        return RecordAccess::beginUpload(*row, unanswered);
    };
    out.found = [row](int found) { return RecordAccess::beginFound(*row, found); };
    out.finish = [&table, row](const SyncRequest &request, int answer) {
        finishSync(*row, request, answer);
        // finishSync books the answer on the row before the put-back check negates the row's id.
        return putBackAsDeletion(table, row, request, answer);
    };
    out.hasServerId = [row] { return row->id > 0; };
    out.deleteDropped = [this, &table, row] { sendDeletion(table, row); };
    out.key = std::is_same_v<R, Tkeypadkey>;
    return out;
}

template <class Parent, class Table>
auto CentralSweep::addChildren(QList<LevelRow> &level, const QList<Parent *> &parents,
                               const QList<bool> &open, Table Parent::*table)
{
    // parents[0] only appears inside decltype and is never evaluated, so an empty parent list is
    // fine; for Tiavs::liavscanais the result is QList<Tiavscanais *>, the next level's parents.
    decltype(sortedRows(parents[0]->*table)) all;
    for (qsizetype i = 0; i < parents.size(); ++i) {
        Parent *parent = parents[i];
        // Rows of closed parents are left out of both the level and the answer, so the answer's
        // order matches the next uploadLevel() result.
        if (!open[i])
            continue;
        decltype(all) rows;
        m_access.run([&] { rows = sortedRows(parent->*table); });
        for (auto *row : rows)
            level << levelRow(parent->*table, parent, row);
        all << rows;
    }
    return all;
}

QList<bool> CentralSweep::uploadLevel(const QList<LevelRow> &rows)
{
    const qsizetype n = rows.size();
    QList<bool> children(n, false);
    std::vector<std::optional<SyncRequest>> requests;
    requests.resize(std::size_t(n));
    // All requests are built in walk order on the calling thread first, so every trace line is
    // written before any call goes out.
    for (qsizetype i = 0; i < n; ++i) {
        std::optional<RowIdentity> unanswered;
        m_access.run([&] { requests[std::size_t(i)] = rows[i].begin(children[i], unanswered); });
        if (unanswered) {
            // The lookup is a service call, made outside m_access.run().
            const int found = findRow(m_service, *unanswered);
            m_access.run([&] { requests[std::size_t(i)] = rows[i].found(found); });
        }
    }

    for (qsizetype i = 0; i < n;) {
        if (!requests[std::size_t(i)]) {
            ++i;
            continue;
        }
        // A run of uploads of one kind, in the walk's order.
        const int opc = requests[std::size_t(i)]->opc;
        std::vector<qsizetype> run;
        // A row without a request does not end the run; a request of another kind does, e.g. kinds
        // 1, 1, none, 2, 1 give runs {0, 1}, {3}, {4}.
        for (; i < n; ++i) {
            const auto &request = requests[std::size_t(i)];
            if (request && request->opc != opc)
                break;
            if (request)
                run.push_back(i);
        }

        std::vector<std::optional<int>> answers(run.size());
        std::vector<std::exception_ptr> errors(run.size());
        const auto call = [&](std::size_t k) {
            const SyncRequest &request = *requests[std::size_t(run[k])];
            try {
                answers[k] = m_service.call(request.operation, request.args);
            } catch (...) {
                errors[k] = std::current_exception();
                // The exception is kept for the rethrow after booking and is also passed on to the
                // pool.
                throw;
            }
        };
        // A single call runs directly; its exception is swallowed here because errors[0] already
        // holds it.
        if (run.size() == 1) {
            try {
                call(0);
            } catch (...) {
            }
        } else {
            // No more threads than calls: a run of 3 with 8 connections uses 3.
            CallPool pool(std::min(m_connections, int(run.size())));
            for (std::size_t k = 0; k < run.size(); ++k)
                pool.add([&call, k](CallPool &) { call(k); });
            pool.run();
        }

        // Every answer the service gave is booked, also when another call of the run failed.
        std::vector<qsizetype> dropped;
        for (std::size_t k = 0; k < run.size(); ++k) {
            // A call that failed or never ran has no answer and books nothing.
            if (!answers[k])
                continue;
            const qsizetype row = run[k];
            if (*answers[k] == 0)
                ++m_refused;
            m_access.book([&] {
                if (rows[row].finish(*requests[std::size_t(row)], *answers[k]))
                    dropped.push_back(row);
                children[row] = rows[row].hasServerId();
            });
        }
        for (std::size_t k = 0; k < run.size(); ++k) {
            // The first failure in walk order is rethrown only after every answer was booked;
            // later runs and the dropped rows' deletions are then skipped.
            if (errors[k]) {
                m_inKeyUpload = rows[run[k]].key;
                std::rethrow_exception(errors[k]);
            }
        }
        // Each dropped row's deletion goes out one at a time through the plain upload path, and
        // its children stay closed.
        for (const qsizetype row : dropped) {
            children[row] = false;
            rows[row].deleteDropped();
        }
    }
    return children;
}

void CentralSweep::walkByLevels(TCentral *C)
{
    QList<TCameraJSONRecognized *> cameras;
    QList<TDispositivos *> devices;
    ensureLink(C);
    m_access.run([&] {
        cameras = sortedRows(C->lcameras);
        devices = sortedRows(C->ldispositivos);
    });

    QList<LevelRow> level;
    for (TCameraJSONRecognized *camera : cameras)
        level << levelRow(C->lcameras, C, camera);
    // Cameras have no children, so their flags are not kept.
    uploadLevel(level);

    level.clear();
    for (TDispositivos *D : devices)
        level << levelRow(C->ldispositivos, C, D);
    // open[i] belongs to devices[i], since the level was built from the devices in order.
    QList<bool> open = uploadLevel(level);
    level.clear();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        TDispositivos *D = devices[i];
        if (!open[i])
            continue;
        QList<TCargas *> loads;
        m_access.run([&] {
            if (D->tipo == IrBlasterDeviceType)
                return;
            sortByIdDescending(D->lcargas);
            loads = rowsOf(D->lcargas, false);
        });
        for (TCargas *load : loads)
            level << levelRow(D->lcargas, D, load);
    }
    uploadLevel(level);

    QList<Tiavs *> blasters;
    m_access.run([&] { blasters = sortedRows(C->liavs); });
    level.clear();
    for (Tiavs *B : blasters)
        level << levelRow(C->liavs, C, B);
    open = uploadLevel(level);
    level.clear();
    // Holds only the channels of open blasters, in level order, matching the next open list.
    const QList<Tiavscanais *> channels = addChildren(level, blasters, open, &Tiavs::liavscanais);
    open = uploadLevel(level);
    level.clear();
    addChildren(level, channels, open, &Tiavscanais::liavsirs);
    uploadLevel(level);

    QList<Tkeypad *> keypads;
    m_access.run([&] { keypads = sortedRows(C->lkeypads); });
    level.clear();
    for (Tkeypad *K : keypads)
        level << levelRow(C->lkeypads, C, K);
    open = uploadLevel(level);
    // Keys get a level of their own, uploaded after all the passwords, as in walk().
    QList<LevelRow> keys;
    level.clear();
    for (qsizetype i = 0; i < keypads.size(); ++i) {
        Tkeypad *K = keypads[i];
        if (!open[i])
            continue;
        QList<Tsenhakey *> passwords;
        QList<Tkeypadkey *> mine;
        m_access.run([&] {
            if (!K->lsenhakeys.isEmpty())
                passwords = sortedRows(K->lsenhakeys);
            mine = sortedRows(K->lkeypadkeys);
        });
        for (Tsenhakey *password : passwords)
            level << levelRow(K->lsenhakeys, K, password);
        for (Tkeypadkey *key : mine)
            keys << levelRow(K->lkeypadkeys, K, key);
    }
    uploadLevel(level);
    uploadLevel(keys);
}
