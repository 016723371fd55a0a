/*
 * Implements the database's add* functions on one pattern. Each makes its record through create,
 * so the database owns it, sets the parent pointer and appends the record to the parent's table.
 * Only the table and the parent field differ from one to the next, and addKeypad spells the steps
 * out by hand.
 */
#include "model/EstruturaDeDados.h"

namespace {

// Creates R in the database, sets its parent link and appends it to the parent's table.
template <class R, class Table, class Parent>
R *attach(TBancoDados &db, Table &table, Parent *R::*parentField, Parent *parent)
{
    // create uses the constructor that takes SessionDefaults when the record has one, so a new
    // user takes def_lang from the session.
    R *record = db.create<R>();
    // The pointer to member lets one template set central_pai, dispositivo_pai, CentralPai and the
    // other parent fields.
    record->*parentField = parent;
    // The table only stores the pointer; freeing the record stays with m_records.
    table.Add(record);
    return record;
}

} // namespace

// Only the session defaults are taken; every table starts empty.
TBancoDados::TBancoDados(SessionDefaults defaults) : session(defaults) {}

// The vector of unique_ptr frees every record this database made, whether or not it sits in a
// table.
TBancoDados::~TBancoDados() = default;

TCentral *TBancoDados::addCentral()
{
    return attach(*this, lcentrais, &TCentral::bancodados_pai, this);
}

Tusuario *TBancoDados::addUser()
{
    return attach(*this, lusuarios, &Tusuario::bancodados_pai, this);
}

Tusercentrallocal *TBancoDados::addUserCentralLink()
{
    return attach(*this, lusercentrallocals, &Tusercentrallocal::bancodados_pai, this);
}

Ticone *TBancoDados::addIcon()
{
    return attach(*this, licones, &Ticone::bancodados_pai, this);
}

Tgerador *TBancoDados::addDeviceType()
{
    return attach(*this, lgeradores, &Tgerador::bancodados_pai, this);
}

Tcenas *TBancoDados::addUserScene()
{
    // A user scene's parent is the database itself, and central_pai stays nullptr.
    return attach(*this, lcenastemp, &Tcenas::bancodados_pai, this);
}

TDispositivos *TBancoDados::addDevice(TCentral *central)
{
    // The central is dereferenced, so it must not be null; the same holds for every parent passed
    // to these functions.
    return attach(*this, central->ldispositivos, &TDispositivos::central_pai, central);
}

Tkeypad *TBancoDados::addKeypad(TCentral *central)
{
    // Here attach would take R from the member pointer, and central_pai is declared in
    // TDispositivos, so it would make a TDispositivos. The steps are therefore written out, and
    // the keypad goes into lkeypads only.
    Tkeypad *keypad = create<Tkeypad>();
    keypad->central_pai = central;
    central->lkeypads.Add(keypad);
    return keypad;
}

Tcenas *TBancoDados::addScene(TCentral *central)
{
    return attach(*this, central->lcenas, &Tcenas::central_pai, central);
}

Tiavs *TBancoDados::addIrBlaster(TCentral *central)
{
    return attach(*this, central->liavs, &Tiavs::central_pai, central);
}

TCameraJSONRecognized *TBancoDados::addCamera(TCentral *central)
{
    return attach(*this, central->lcameras, &TCameraJSONRecognized::CentralPai, central);
}

TAmbiente *TBancoDados::addRoom(TCentral *central)
{
    return attach(*this, central->lambientes, &TAmbiente::central_pai, central);
}

TControleWeb *TBancoDados::addWebControl(TCentral *central)
{
    return attach(*this, central->lcontrolesweb, &TControleWeb::central_pai, central);
}

TCargas *TBancoDados::addLoad(TDispositivos *device)
{
    return attach(*this, device->lcargas, &TCargas::dispositivo_pai, device);
}

TcargasMonitoramento *TBancoDados::addMonitoringChannel(TDispositivos *device)
{
    return attach(*this, device->lcargasMonitoramento, &TcargasMonitoramento::dispositivo_pai,
                  device);
}

Tcenascargasblocos *TBancoDados::addSceneStep(Tcenas *scene)
{
    return attach(*this, scene->lcenascargasblocos, &Tcenascargasblocos::cena_pai, scene);
}

Tiavscanais *TBancoDados::addIrChannel(Tiavs *blaster)
{
    return attach(*this, blaster->liavscanais, &Tiavscanais::iav_pai, blaster);
}

Tiavsirs *TBancoDados::addIrCode(Tiavscanais *channel)
{
    // The parent field of an IR code is named iav_canal.
    return attach(*this, channel->liavsirs, &Tiavsirs::iav_canal, channel);
}

Tkeypadkey *TBancoDados::addKeypadKey(Tkeypad *keypad)
{
    return attach(*this, keypad->lkeypadkeys, &Tkeypadkey::keypad_pai, keypad);
}

Tsenhakey *TBancoDados::addKeypadPassword(Tkeypad *keypad)
{
    // Nothing here checks that the keypad is of tipo 12.
    return attach(*this, keypad->lsenhakeys, &Tsenhakey::keypad_pai, keypad);
}

TBotaoControleWeb *TBancoDados::addWebControlButton(TControleWeb *control)
{
    // A button's parent link is controle_pai, set to the web control passed in.
    return attach(*this, control->lbotoes, &TBotaoControleWeb::controle_pai, control);
}
