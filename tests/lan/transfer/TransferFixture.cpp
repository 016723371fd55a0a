/*
 * Builders that add account records to a TBancoDados and set only the fields the transfer tests
 * read, and readers that flatten a TransferRecorder's entries into strings for comparison.
 */
#include "tests/lan/transfer/TransferFixture.h"

#include "app/Messages.h"

using namespace Qt::StringLiterals;

namespace TransferFixture {

void useKeyNames()
{
    // Writes through each entry's text pointer, so every later lookup of a message returns its key
    // until the texts are cleared again.
    for (const MessageEntry &entry : messageTable())
        *entry.text = QString::fromLatin1(entry.key);
}

TDispositivos *device(TBancoDados &db, TCentral *central, int tipo, int mac)
{
    // The record belongs to db; the returned pointer is only for setting fields and for linking
    // loads to it.
    TDispositivos *d = db.addDevice(central);
    d->tipo = tipo;
    d->mac = mac;
    return d;
}

TCargas *load(TBancoDados &db, TDispositivos *device, int id, int canal, int tipo, int acionamento,
              int monitoramento)
{
    TCargas *l = db.addLoad(device);
    l->id = id;
    l->canal = canal;
    l->tipo = tipo;
    l->set_acionamento = acionamento;
    l->set_monitoramento = monitoramento;
    return l;
}

Tcenascargasblocos *block(TBancoDados &db, Tcenas *scene, int blocos_id, int carga_ou_canal_id,
                          int valor)
{
    Tcenascargasblocos *b = db.addSceneStep(scene);
    b->blocos_id = blocos_id;
    b->carga_ou_canal_id = carga_ou_canal_id;
    b->valor = valor;
    return b;
}

QStringList lines(const TransferRecorder &recorder)
{
    QStringList out;
    for (const auto &e : recorder.entries())
        out.append(e.transport + u' ' + (e.text.isEmpty() ? e.hex : e.text) + u" / "_s +
                   QString::number(e.waitAfter));
    return out;
}

QStringList texts(const TransferRecorder &recorder)
{
    QStringList out;
    for (const auto &e : recorder.entries())
        out.append(e.text.isEmpty() ? e.hex : e.text);
    return out;
}

} // namespace TransferFixture
