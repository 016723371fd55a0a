#include "cloud/CentralSweep.h"

#include "cloud/SyncSort.h"
#include "model/EstruturaDeDados.h"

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
    try {
        walk(C);
    } catch (const RecordAccess::Stopped &) {
        throw;
    } catch (const std::exception &error) {
        return SweepFailure{m_inKeyUpload, QString::fromUtf8(error.what())};
    }
    return std::nullopt;
}

template <class R, class Table, class Prepare, class Line>
bool CentralSweep::step(const Table &table, R *row, Prepare prepare, Line traceLine)
{
    bool listed = false;
    bool send = false;
    m_access.run([&] {
        listed = table.IndexOf(row) >= 0;
        if (!listed)
            return;
        prepare();
        send = row->modificado;
        if (send && m_trace)
            m_trace(traceLine());
    });
    if (send)
        m_access.upload(row, m_service);
    return listed;
}

void CentralSweep::walk(TCentral *C)
{
    const bool internal = m_texts == Texts::SyncAllInternal;
    QList<TCameraJSONRecognized *> cameras;
    QList<TDispositivos *> devices;
    m_access.run([&] {
        sortByIdDescending(C->lcameras);
        cameras = rowsOf(C->lcameras, true);
        sortByIdDescending(C->ldispositivos);
        devices = rowsOf(C->ldispositivos, true);
    });

    for (TCameraJSONRecognized *camera : cameras) {
        step(
            C->lcameras, camera, [&] { camera->CentralPai = C; },
            [&] { return u"sync camera: "_s + camera->NomeApresentacao; });
    }

    for (TDispositivos *D : devices) {
        if (!step(
                C->ldispositivos, D, [&] { D->central_pai = C; },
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
                D->lcargas, load, [&] { load->dispositivos_id = D->id; },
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
                C->liavs, B, [&] { B->central_pai = C; },
                [&] { return u"sync iav: "_s + B->nome; }))
            continue;
        QList<Tiavscanais *> channels;
        m_access.run([&] {
            sortByIdDescending(B->liavscanais);
            channels = rowsOf(B->liavscanais, true);
        });
        for (Tiavscanais *H : channels) {
            if (!step(
                    B->liavscanais, H, [&] { H->iavs_id = B->id; },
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
                C->lkeypads, K, [&] { K->central_pai = C; },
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
                K->lkeypadkeys, key, [&] { key->keypad_id = K->id; },
                [&] {
                    return (internal ? u"sync keypad_key: "_s : u"sync keypad_key"_s) +
                           QString::number(key->key);
                });
            m_inKeyUpload = false;
        }
    }
}
