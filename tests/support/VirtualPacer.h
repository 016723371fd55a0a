#pragma once

#include "app/Pacer.h"

#include <QList>
#include <QMutex>

// Records every requested wait and returns at once.
class VirtualPacer final : public Pacer
{
public:
    void wait(int ms) override;
    QList<int> waits() const;
    qint64 total() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<int> m_waits;
};
