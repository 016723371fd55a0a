#include "cloud/CentralSweep.h"

#include "cloud/SyncSort.h"
#include "model/EstruturaDeDados.h"
#include "model/RecordSync.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

constexpr int IrBlasterDeviceType = 4;

} // namespace

CentralSweep::CentralSweep(SyncService &service, RecordAccess access, TraceFunction trace,
                           Texts texts)
    : m_service(service), m_access(access), m_trace(std::move(trace)), m_texts(texts)
{}

std::optional<SweepFailure> CentralSweep::run(TCentral *C)
{
    m_inKeyUpload = false;
    m_refused = 0;
    m_fileUnder = 0;
    m_unfiledWait = false;
    std::optional<SweepFailure> failure;
    try {
        walk(C);
    } catch (const RecordAccess::Stopped &) {
        throw;
    } catch (const std::exception &error) {
        failure = SweepFailure{m_inKeyUpload, QString::fromUtf8(error.what())};
    }
    if (m_refused > 0) {
        if (!failure)
            failure = SweepFailure{false, u"the service refused %1 upload(s)"_s.arg(m_refused)};
        failure->refused = m_refused;
    }
    return failure;
}

template <class R>
void CentralSweep::upload(R *row, const std::function<bool()> &before,
                          const std::function<void(const SyncRequest &, int)> &after)
{
    if (m_access.upload(row, m_service, before, after) == 0)
        ++m_refused;
}

template <class R, class Table, class Prepare, class Line>
bool CentralSweep::step(Table &table, R *row, Prepare prepare, Line traceLine)
{
    bool parentOfChildren = false;
    bool dropped = false;
    upload(
        row,
        [&] {
            if (table.IndexOf(row) < 0 || !prepare())
                return false;
            parentOfChildren = row->id > 0;
            if (!row->modificado)
                return false;
            if (m_trace)
                m_trace(traceLine());
            return true;
        },
        [&](const SyncRequest &request, int answer) {
            parentOfChildren = row->id > 0;
            // A page took a new row out of its table while it was being inserted; it now
            // exists on the service, so it goes back into its table as a deletion, which
            // is sent at once (and stays pending there if it fails).
            if (request.opc == 1 && answer > 0 && table.IndexOf(row) < 0) {
                row->id = -row->id;
                row->modificado = true;
                table.Add(row);
                dropped = true;
                parentOfChildren = false;
            }
        });
    if (dropped) {
        upload(row, [&] { return row->id < 0 && row->modificado && table.IndexOf(row) >= 0; }, {});
    }
    return parentOfChildren;
}

bool CentralSweep::fileRow(int &ucl, TIdObject &row) const
{
    if (ucl > 0)
        return true;
    if (m_fileUnder > 0) {
        ucl = m_fileUnder;
        row.modificado = true;
        return true;
    }
    return !m_unfiledWait;
}

void CentralSweep::ensureLink(TCentral *C)
{
    const int userId = m_service.Id_Usuario();
    Tusercentrallocal *link = nullptr;
    m_access.run([&] {
        if (C->id > 0 && userId > 0 && !userLinkOf(*C, userId)) {
            link = newCentralLink(*C, userId);
            if (link && m_trace)
                m_trace(u"sync user_central_local: "_s + C->nome);
        }
    });
    if (!link)
        return;
    upload(link, {}, [&](const SyncRequest &, int) {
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
    const bool internal = m_texts == Texts::SyncAllInternal;
    QList<TCameraJSONRecognized *> cameras;
    QList<TDispositivos *> devices;
    ensureLink(C);
    m_access.run([&] {
        sortByIdDescending(C->lcameras);
        cameras = rowsOf(C->lcameras, true);
        sortByIdDescending(C->ldispositivos);
        devices = rowsOf(C->ldispositivos, true);
    });

    for (TCameraJSONRecognized *camera : cameras) {
        step(
            C->lcameras, camera,
            [&] {
                camera->CentralPai = C;
                return fileRow(camera->UserCentralLocal, *camera);
            },
            [&] { return u"sync camera: "_s + camera->NomeApresentacao; });
    }

    for (TDispositivos *D : devices) {
        if (!step(
                C->ldispositivos, D,
                [&] {
                    D->central_pai = C;
                    return fileRow(D->user_central_local_id, *D);
                },
                [&] { return u"sync device: "_s + D->nome; }))
            continue;
        QList<TCargas *> loads;
        m_access.run([&] {
            if (D->tipo == IrBlasterDeviceType)
                return;
            sortByIdDescending(D->lcargas);
            loads = rowsOf(D->lcargas, false);
        });
        for (TCargas *load : loads) {
            step(
                D->lcargas, load,
                [&] {
                    load->dispositivos_id = D->id;
                    return true;
                },
                [&] { return u"sync load: "_s + load->nome; });
        }
    }

    QList<Tiavs *> blasters;
    m_access.run([&] {
        sortByIdDescending(C->liavs);
        blasters = rowsOf(C->liavs, true);
    });
    for (Tiavs *B : blasters) {
        if (!step(
                C->liavs, B,
                [&] {
                    B->central_pai = C;
                    return fileRow(B->user_central_local_id, *B);
                },
                [&] { return u"sync iav: "_s + B->nome; }))
            continue;
        QList<Tiavscanais *> channels;
        m_access.run([&] {
            sortByIdDescending(B->liavscanais);
            channels = rowsOf(B->liavscanais, true);
        });
        for (Tiavscanais *H : channels) {
            if (!step(
                    B->liavscanais, H,
                    [&] {
                        H->iavs_id = B->id;
                        return true;
                    },
                    [&] { return u"sync iav_channel: "_s + H->nome; }))
                continue;
            QList<Tiavsirs *> codes;
            m_access.run([&] {
                sortByIdDescending(H->liavsirs);
                codes = rowsOf(H->liavsirs, true);
            });
            for (Tiavsirs *code : codes) {
                step(
                    H->liavsirs, code,
                    [&] {
                        code->iavs_canais_id = H->id;
                        code->iav_canal = H;
                        return true;
                    },
                    [&] {
                        return (internal ? u"sync iav_ir: "_s : u"sync iavir: "_s) + code->nome;
                    });
            }
        }
    }

    QList<Tkeypad *> keypads;
    m_access.run([&] {
        sortByIdDescending(C->lkeypads);
        keypads = rowsOf(C->lkeypads, true);
    });
    for (Tkeypad *K : keypads) {
        if (!step(
                C->lkeypads, K,
                [&] {
                    K->central_pai = C;
                    return fileRow(K->user_central_local_id, *K);
                },
                [&] { return u"sync keypad: "_s + K->nome; }))
            continue;
        QList<Tsenhakey *> passwords;
        QList<Tkeypadkey *> keys;
        m_access.run([&] {
            if (!K->lsenhakeys.isEmpty()) {
                sortByIdDescending(K->lsenhakeys);
                passwords = rowsOf(K->lsenhakeys, true);
            }
        });
        for (Tsenhakey *password : passwords) {
            step(
                K->lsenhakeys, password,
                [&] {
                    password->keypad_id = K->id;
                    password->keypad_pai = K;
                    return true;
                },
                [] { return u"sync password"_s; });
        }
        m_access.run([&] {
            sortByIdDescending(K->lkeypadkeys);
            keys = rowsOf(K->lkeypadkeys, true);
        });
        for (Tkeypadkey *key : keys) {
            m_inKeyUpload = true;
            step(
                K->lkeypadkeys, key,
                [&] {
                    key->keypad_id = K->id;
                    return true;
                },
                [&] {
                    return (internal ? u"sync keypad_key: "_s : u"sync keypad_key"_s) +
                           QString::number(key->key);
                });
            m_inKeyUpload = false;
        }
    }
}
