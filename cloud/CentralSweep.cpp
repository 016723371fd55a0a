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

constexpr int IrBlasterDeviceType = 4;

} // namespace

CentralSweep::CentralSweep(SyncService &service, RecordAccess access, TraceFunction trace,
                           Texts texts)
    : m_service(service), m_access(access), m_trace(std::move(trace)), m_texts(texts)
{}

// One row of a level, with what the sweep does to it on the record side.
struct CentralSweep::LevelRow
{
    // Makes the id copies; the request when the row is still in its table, may go now and
    // is modified (after its trace line). Sets whether its children may be walked.
    std::function<std::optional<SyncRequest>(bool &parentOfChildren)> begin;
    // Books the answer; true when a page had taken the new row out of its table meanwhile
    // and it went back in as a deletion.
    std::function<bool(const SyncRequest &, int)> finish;
    std::function<bool()> hasServerId;
    std::function<void()> deleteDropped; // sends that deletion
    bool key = false;                    // a keypad key: its error message is shown
};

void CentralSweep::setConnections(int connections)
{
    m_connections = std::clamp(connections, 1, 8);
}

std::optional<SweepFailure> CentralSweep::run(TCentral *C)
{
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

template <class R, class Table, class Prepare, class Line>
CentralSweep::LevelRow CentralSweep::levelRow(Table &table, R *row, Prepare prepare, Line traceLine)
{
    LevelRow out;
    out.begin = [this, &table, row, prepare,
                 traceLine](bool &parentOfChildren) -> std::optional<SyncRequest> {
        if (table.IndexOf(row) < 0 || !prepare())
            return std::nullopt;
        parentOfChildren = row->id > 0;
        if (!row->modificado)
            return std::nullopt;
        if (m_trace)
            m_trace(traceLine());
        return beginSync(*row);
    };
    out.finish = [&table, row](const SyncRequest &request, int answer) {
        finishSync(*row, request, answer);
        // As in step(): a new row taken out of its table while it was being inserted goes
        // back in as a deletion.
        if (request.opc == 1 && answer > 0 && table.IndexOf(row) < 0) {
            row->id = -row->id;
            row->modificado = true;
            table.Add(row);
            return true;
        }
        return false;
    };
    out.hasServerId = [row] { return row->id > 0; };
    out.deleteDropped = [this, &table, row] {
        upload(row,
               [&table, row] { return row->id < 0 && row->modificado && table.IndexOf(row) >= 0; },
               {});
    };
    return out;
}

QList<bool> CentralSweep::uploadLevel(const QList<LevelRow> &rows)
{
    const qsizetype n = rows.size();
    QList<bool> children(n, false);
    std::vector<std::optional<SyncRequest>> requests;
    requests.resize(std::size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        m_access.run([&] { requests[std::size_t(i)] = rows[i].begin(children[i]); });

    for (qsizetype i = 0; i < n;) {
        if (!requests[std::size_t(i)]) {
            ++i;
            continue;
        }
        // A run of uploads of one kind, in the walk's order.
        const int opc = requests[std::size_t(i)]->opc;
        std::vector<qsizetype> run;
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
                throw;
            }
        };
        if (run.size() == 1) {
            try {
                call(0);
            } catch (...) {
            }
        } else {
            CallPool pool(std::min(m_connections, int(run.size())));
            for (std::size_t k = 0; k < run.size(); ++k)
                pool.add([&call, k](CallPool &) { call(k); });
            pool.run();
        }

        // Every answer the service gave is booked, also when another call of the run failed.
        std::vector<qsizetype> dropped;
        for (std::size_t k = 0; k < run.size(); ++k) {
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
            if (errors[k]) {
                m_inKeyUpload = rows[run[k]].key;
                std::rethrow_exception(errors[k]);
            }
        }
        for (const qsizetype row : dropped) {
            children[row] = false;
            rows[row].deleteDropped();
        }
    }
    return children;
}

void CentralSweep::walkByLevels(TCentral *C)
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

    QList<LevelRow> level;
    for (TCameraJSONRecognized *camera : cameras)
        level << levelRow(
            C->lcameras, camera,
            [this, C, camera] {
                camera->CentralPai = C;
                return fileRow(camera->UserCentralLocal, *camera);
            },
            [camera] { return u"sync camera: "_s + camera->NomeApresentacao; });
    uploadLevel(level);

    level.clear();
    for (TDispositivos *D : devices)
        level << levelRow(
            C->ldispositivos, D,
            [this, C, D] {
                D->central_pai = C;
                return fileRow(D->user_central_local_id, *D);
            },
            [D] { return u"sync device: "_s + D->nome; });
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
            level << levelRow(
                D->lcargas, load,
                [D, load] {
                    load->dispositivos_id = D->id;
                    return true;
                },
                [load] { return u"sync load: "_s + load->nome; });
    }
    uploadLevel(level);

    QList<Tiavs *> blasters;
    m_access.run([&] {
        sortByIdDescending(C->liavs);
        blasters = rowsOf(C->liavs, true);
    });
    level.clear();
    for (Tiavs *B : blasters)
        level << levelRow(
            C->liavs, B,
            [this, C, B] {
                B->central_pai = C;
                return fileRow(B->user_central_local_id, *B);
            },
            [B] { return u"sync iav: "_s + B->nome; });
    open = uploadLevel(level);
    QList<Tiavscanais *> channels;
    level.clear();
    for (qsizetype i = 0; i < blasters.size(); ++i) {
        Tiavs *B = blasters[i];
        if (!open[i])
            continue;
        QList<Tiavscanais *> mine;
        m_access.run([&] {
            sortByIdDescending(B->liavscanais);
            mine = rowsOf(B->liavscanais, true);
        });
        for (Tiavscanais *H : mine)
            level << levelRow(
                B->liavscanais, H,
                [B, H] {
                    H->iavs_id = B->id;
                    return true;
                },
                [H] { return u"sync iav_channel: "_s + H->nome; });
        channels << mine;
    }
    open = uploadLevel(level);
    level.clear();
    for (qsizetype i = 0; i < channels.size(); ++i) {
        Tiavscanais *H = channels[i];
        if (!open[i])
            continue;
        QList<Tiavsirs *> codes;
        m_access.run([&] {
            sortByIdDescending(H->liavsirs);
            codes = rowsOf(H->liavsirs, true);
        });
        for (Tiavsirs *code : codes)
            level << levelRow(
                H->liavsirs, code,
                [H, code] {
                    code->iavs_canais_id = H->id;
                    code->iav_canal = H;
                    return true;
                },
                [code, internal] {
                    return (internal ? u"sync iav_ir: "_s : u"sync iavir: "_s) + code->nome;
                });
    }
    uploadLevel(level);

    QList<Tkeypad *> keypads;
    m_access.run([&] {
        sortByIdDescending(C->lkeypads);
        keypads = rowsOf(C->lkeypads, true);
    });
    level.clear();
    for (Tkeypad *K : keypads)
        level << levelRow(
            C->lkeypads, K,
            [this, C, K] {
                K->central_pai = C;
                return fileRow(K->user_central_local_id, *K);
            },
            [K] { return u"sync keypad: "_s + K->nome; });
    open = uploadLevel(level);
    QList<LevelRow> keys;
    level.clear();
    for (qsizetype i = 0; i < keypads.size(); ++i) {
        Tkeypad *K = keypads[i];
        if (!open[i])
            continue;
        QList<Tsenhakey *> passwords;
        QList<Tkeypadkey *> mine;
        m_access.run([&] {
            if (!K->lsenhakeys.isEmpty()) {
                sortByIdDescending(K->lsenhakeys);
                passwords = rowsOf(K->lsenhakeys, true);
            }
            sortByIdDescending(K->lkeypadkeys);
            mine = rowsOf(K->lkeypadkeys, true);
        });
        for (Tsenhakey *password : passwords)
            level << levelRow(
                K->lsenhakeys, password,
                [K, password] {
                    password->keypad_id = K->id;
                    password->keypad_pai = K;
                    return true;
                },
                [] { return u"sync password"_s; });
        for (Tkeypadkey *key : mine) {
            keys << levelRow(
                K->lkeypadkeys, key,
                [K, key] {
                    key->keypad_id = K->id;
                    return true;
                },
                [key, internal] {
                    return (internal ? u"sync keypad_key: "_s : u"sync keypad_key"_s) +
                           QString::number(key->key);
                });
            keys.last().key = true;
        }
    }
    uploadLevel(level);
    uploadLevel(keys);
}
