#pragma once

#include "lan/transfer/TransferRecorder.h"
#include "model/EstruturaDeDados.h"

#include <QString>
#include <QStringList>

// Small builders of account records for the transfer tests, and a readable form of what
// a transfer sent.
namespace TransferFixture {

// Gives every message its own key name as text, so tests can see which key was shown.
void useKeyNames();

TDispositivos *device(TBancoDados &db, TCentral *central, int tipo, int mac);
TCargas *load(TBancoDados &db, TDispositivos *device, int id, int canal, int tipo = 0,
              int acionamento = 0, int monitoramento = 0);
Tcenascargasblocos *block(TBancoDados &db, Tcenas *scene, int blocos_id, int carga_ou_canal_id,
                          int valor);

// "tcp DELETE OUTPUTCONFIG / 500", one line per message: transport, text or hex, the
// pause after it.
QStringList lines(const TransferRecorder &recorder);
QStringList texts(const TransferRecorder &recorder);

} // namespace TransferFixture
