#pragma once

#include <QString>

class TBancoDados;
class TCentral;
class TDispositivos;
class Tgerador;

// Building a newly registered device from its model in the account's device-type table.

// Whether the central may take one more device of the reported type: at most 16 live
// keypads of type 2 and 4 live IR blasters; every other type is unlimited.
bool isDispositivoDisponivel(const TCentral &central, int tipo);

// The first model whose type and version text equal the reported ones, or nothing.
const Tgerador *findGerador(const TBancoDados &db, int tipo, const QString &versao);

// Creates the device of the model at address mac under the central, with its IR blaster
// record, loads and keypad keys as the model says, every record new and modified and
// filed under the link linkId. Nothing is uploaded.
TDispositivos *createDevice(TBancoDados &db, TCentral &central, const Tgerador &row, int mac,
                            int linkId, const QString &software_type);
