/*
 * Blocks by sleeping; zero or negative waits return at once.
 */
#include "app/Pacer.h"

#include <QThread>

void SleepingPacer::wait(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
