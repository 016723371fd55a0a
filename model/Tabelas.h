#pragma once

#include "model/TMyList.h"

#include <QString>

// The table classes of the account database. Each lists records of one class in the
// order they were appended (for downloaded rows, the order of the service's answer).
// Every lookup is a first-match scan from the first row; none raises.

class Tusuario;
class Tusercentrallocal;
class TCentral;
class TDispositivos;
class Tkeypad;
class TCargas;
class TcargasMonitoramento;
class Tcenas;
class Tcenascargasblocos;
class Tiavs;
class Tiavscanais;
class Tiavsirs;
class Tkeypadkey;
class Tsenhakey;
class Ticone;
class Tgerador;
class TCameraJSONRecognized;
class TAmbiente;
class TControleWeb;
class TBotaoControleWeb;

class TabelaUsuarios : public TMyList<Tusuario>
{};

class TabelaUserCentralLocal : public TMyList<Tusercentrallocal>
{};

class TabelaCentral : public TMyList<TCentral>
{
public:
    // First central whose `mac` text equals `mac` (case-sensitive), whatever its id.
    int getIndexByMac(const QString &mac) const;
};

class TabelaDispositivos : public TMyList<TDispositivos>
{
public:
    // First device with this address that is not marked for deletion.
    int getIndexByMac(int mac) const;
};

class TabelaKeypads : public TMyList<Tkeypad>
{};

class TabelaCargas : public TMyList<TCargas>
{};

class TabelaCargasMonitor : public TMyList<TcargasMonitoramento>
{};

class TabelaCenas : public TMyList<Tcenas>
{};

class TabelaCenasCargasBlocos : public TMyList<Tcenascargasblocos>
{};

class TabelaIAVs : public TMyList<Tiavs>
{
public:
    // First IR blaster with this address that is not marked for deletion.
    int getIndexByMac(int mac) const;
};

class TabelaIAVsCanais : public TMyList<Tiavscanais>
{};

class TabelaIAVsIRs : public TMyList<Tiavsirs>
{};

class TabelaKeypadKeys : public TMyList<Tkeypadkey>
{};

class TabelaSenhaKeys : public TMyList<Tsenhakey>
{};

class TabelaIcones : public TMyList<Ticone>
{
public:
    // The first icon with this id, or nullptr.
    Ticone *findById(int id) const;
};

class TabelaGerador : public TMyList<Tgerador>
{
public:
    // The first device type with this `tipo` whose `versao` text, read as a decimal
    // integer, equals `versao` ("02" matches 2); a `versao` that is not a decimal
    // integer never matches. nullptr when none.
    Tgerador *getGeradorByTipoAndVersao(int tipo, int versao) const;
};

class TabelaCameras : public TMyList<TCameraJSONRecognized>
{
public:
    // The first camera not marked for deletion whose network `mac` equals `mac` exactly.
    TCameraJSONRecognized *getCameraByMac(const QString &mac) const;
    // How many cameras not marked for deletion have a network `mac` that, in upper case,
    // equals `mac` (callers pass an upper-case MAC).
    int getQtdCameraByMac(const QString &mac) const;
};

class TabelaAmbientes : public TMyList<TAmbiente>
{};

class TabelaControleWeb : public TMyList<TControleWeb>
{};

class TabelaBotoesControleWeb : public TMyList<TBotaoControleWeb>
{};
