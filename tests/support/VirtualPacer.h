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
    // Runs at every wait, after it was recorded: lets a test look at what is shown during
    // a wait.
    std::function<void(int ms)> onWait;

private:
    mutable QMutex m_mutex;
    QList<int> m_waits;
};
