/*
 * Implements the production clock by asking Qt for the current local time.
 */
#include "app/Clock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}
