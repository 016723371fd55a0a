#pragma once

#include <QObject>
#include <QPointer>

// The tile (a widget on one of the pages) that currently shows a record. The model never
// creates tiles; it only keeps a guarded reference, so a tile destroyed by a page rebuild
// reads as nothing. A record that goes away takes its tile with it (deferred, so the
// widget is deleted on its own thread).
class TileRef
{
public:
    TileRef() = default;
    ~TileRef();
    TileRef(const TileRef &) = delete;
    TileRef &operator=(const TileRef &) = delete;

    TileRef &operator=(QObject *tile)
    {
        m_tile = tile;
        return *this;
    }
    QObject *get() const { return m_tile.data(); }
    operator QObject *() const { return m_tile.data(); }
    explicit operator bool() const { return !m_tile.isNull(); }

private:
    QPointer<QObject> m_tile;
};
