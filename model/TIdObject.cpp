#include "model/TIdObject.h"

#include <limits>

TIdObject::~TIdObject() = default;

int TIdObject::synctype() const
{
    if (id > 0)
        return 2;
    if (id == 0)
        return 1;
    return 3;
}

int TIdObject::uploadId() const
{
    // The most negative int has no positive counterpart; such an id is sent as it is
    // rather than overflowing.
    if (id < 0 && id != std::numeric_limits<int>::min())
        return -id;
    return id;
}

int TIdObject::sync(SyncService *)
{
    modificado = false;
    return 0;
}
