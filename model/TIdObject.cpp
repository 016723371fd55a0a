#include "model/TIdObject.h"

#include <limits>

TIdObject::~TIdObject() = default;

int TIdObject::synctype()
{
    if (id > 0)
        return 2;
    if (id == 0)
        return 1;
    // The most negative int has no positive counterpart; such an id stays as it is
    // rather than overflowing.
    if (id != std::numeric_limits<int>::min())
        id = -id;
    return 3;
}

int TIdObject::sync(SyncService *)
{
    modificado = false;
    return 0;
}
