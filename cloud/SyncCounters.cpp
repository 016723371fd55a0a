/*
 * Counts records waiting for upload by adding each record's modificado value while walking a
 * central's nested lists. GetQuantModified walks one central without changing it; CountNeedSync
 * walks every central of the database and reorders three of each central's lists as a side effect.
 */
#include "cloud/SyncCounters.h"

#include "cloud/SyncSort.h"
#include "model/EstruturaDeDados.h"

int GetQuantModified(const TCentral *C)
{
    // A missing central counts as nothing to upload.
    if (!C)
        return 0;
    int n = C->modificado ? 1 : 0;
    for (const TDispositivos *device : C->ldispositivos) {
        n += device->modificado;
        for (const TCargas *load : device->lcargas)
            n += load->modificado;
    }
    for (const Tiavs *blaster : C->liavs) {
        n += blaster->modificado;
        for (const Tiavscanais *channel : blaster->liavscanais) {
            n += channel->modificado;
            for (const Tiavsirs *code : channel->liavsirs)
                n += code->modificado;
        }
    }
    for (const Tkeypad *keypad : C->lkeypads) {
        n += keypad->modificado;
        for (const Tkeypadkey *key : keypad->lkeypadkeys)
            n += key->modificado;
    }
    return n;
}

int CountNeedSync(TBancoDados *database)
{
    // A missing database gives 0, the same as one without changes.
    if (!database)
        return 0;
    int n = 0;
    for (TCentral *central : database->lcentrais) {
        // The sort reorders the central's own lists in place, so callers see that order
        // afterwards; the count itself does not depend on order.
        sortByIdDescending(central->lcameras);
        for (const TCameraJSONRecognized *camera : central->lcameras)
            n += camera->modificado;
        sortByIdDescending(central->ldispositivos);
        for (const TDispositivos *device : central->ldispositivos)
            n += device->modificado;
        sortByIdDescending(central->liavs);
        for (const Tiavs *blaster : central->liavs) {
            n += blaster->modificado;
            for (const Tiavscanais *channel : blaster->liavscanais) {
                n += channel->modificado;
                for (const Tiavsirs *code : channel->liavsirs)
                    n += code->modificado;
            }
        }
        // Only the keypads themselves are counted here; their keys are not walked.
        for (const Tkeypad *keypad : central->lkeypads)
            n += keypad->modificado;
    }
    return n;
}
