/*
 * Deleting the reference schedules the tile, if alive, for deletion.
 */
#include "model/TileRef.h"

TileRef::~TileRef()
{
    if (m_tile)
        m_tile->deleteLater();
}
