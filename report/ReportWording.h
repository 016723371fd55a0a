#pragma once

// The words the installation report uses for the records of a central: load types,
// speeds, radio equipment, schedules, keypad key functions and scene steps, all in the
// language of the message table.

#include "model/DimmerCatalogue.h"

#include <QHash>
#include <QString>

#include <vector>

class TCargas;
class TCentral;
class TDispositivos;
class Tcenas;
class Tcenascargasblocos;
class Tiavs;
class Tiavscanais;
class Tiavsirs;
class Tkeypadkey;
class TabelaCenas;

namespace ReportWording {

// 1 on/off, 2 dimmable, any other type its number.
QString loadType(int tipo);
// The name of a dimming speed 1..4; empty when none is set (-1), the number otherwise.
QString speed(int dimmingSpeed);
// The kind of equipment of a radio motor channel; an unknown kind as its number.
QString radioEquipment(int tipoEquipamentoMvx);
// The dimmer catalogue's name of the kind with the load's offset and range (as the
// keypad dimmer dialog matches them); empty when no kind matches.
QString dimmerKind(int offset, int range, const std::vector<DimmerCatalogueRow> &catalogue);
// The schedule of a scheduled scene in words; empty for a scene without one.
QString schedule(const Tcenas &scene);

} // namespace ReportWording

// What the words of one central refer to, found by id: its loads, its IR channels and
// the scenes its keys may start (its own, then the user's scenes of the account).
// Records marked for deletion are left out.
class CentralWords
{
public:
    CentralWords(const TCentral &central, const TabelaCenas *userScenes);

    // One step of a scene: a pause, a load and the level it is set to, or an IR key by
    // remote control and key name; a step on a record that is gone says so.
    QString step(const Tcenascargasblocos &block) const;
    // The scene a keypad key starts, by name; a key without a function says so.
    QString keyFunction(const Tkeypadkey &key) const;

private:
    QHash<int, const TCargas *> m_loads;
    QHash<int, const Tiavscanais *> m_irChannels;
    QHash<int, const Tcenas *> m_scenes;
    QHash<int, const Tcenas *> m_userScenes;
};
