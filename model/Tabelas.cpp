/*
 * Lookups of the account tables, each a scan from the first row that stops at the first match. The
 * device, IR blaster and camera lookups pass over rows marked for deletion (negative id); the
 * central, icon and device type lookups do not.
 */
#include "model/Tabelas.h"

#include "model/DecimalInt.h"
#include "model/EstruturaDeDados.h"

int TabelaCentral::getIndexByMac(const QString &mac) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->mac == mac)
            return i;
    }
    return -1;
}

int TabelaDispositivos::getIndexByMac(int mac) const
{
    for (int i = 0; i < Count(); ++i) {
        const TDispositivos *device = Items(i);
        // id >= 0 admits both new (0) and stored rows.
        if (device->mac == mac && device->id >= 0)
            return i;
    }
    return -1;
}

int TabelaIAVs::getIndexByMac(int mac) const
{
    for (int i = 0; i < Count(); ++i) {
        const Tiavs *blaster = Items(i);
        if (blaster->mac == mac && blaster->id >= 0)
            return i;
    }
    return -1;
}

Ticone *TabelaIcones::findById(int id) const
{
    for (Ticone *icon : *this) {
        if (icon->id == id)
            return icon;
    }
    return nullptr;
}

Tgerador *TabelaGerador::getGeradorByTipoAndVersao(int tipo, int versao) const
{
    for (Tgerador *type : *this) {
        // An empty parse result never equals an int, so a type whose versao is not a decimal
        // integer is never chosen.
        if (type->tipo == tipo && parseDecimalInt(type->versao) == versao)
            return type;
    }
    return nullptr;
}

TCameraJSONRecognized *TabelaCameras::getCameraByMac(const QString &mac) const
{
    for (TCameraJSONRecognized *camera : *this) {
        if (camera->NetWorkNetCommon.mac == mac && camera->id >= 0)
            return camera;
    }
    return nullptr;
}

int TabelaCameras::getQtdCameraByMac(const QString &mac) const
{
    int count = 0;
    for (const TCameraJSONRecognized *camera : *this) {
        // Only the stored MAC is upper-cased; a lower-case argument such as "aa:bb" matches
        // nothing.
        if (camera->NetWorkNetCommon.mac.toUpper() == mac && camera->id >= 0)
            ++count;
    }
    return count;
}
