#pragma once

#include "app/TraceFunction.h"

#include <QString>

class CentralLink;
class Pacer;
class Session;
class SyncService;
class UserInteraction;
struct RunState;

// What every page workflow is built with: the run's account and selection, the link to
// the centrals, the user, the fixed waits, the run's settings and the account service for
// record uploads. All are owned by whoever assembles the program and outlive the pages.
struct PageServices
{
    Session &session;
    CentralLink &link;
    UserInteraction &ui;
    Pacer &pacer;
    RunState &state;
    SyncService &sync;
    // Diagnostic trace lines; none are written when empty.
    TraceFunction trace;

    void traceLine(const QString &line) const
    {
        if (trace)
            trace(line);
    }
};

// The display name of a device model: under software type "1" the plug, keypad dimmer
// and IR blaster get the partner's names; every other name stays as it is.
QString getNome(const QString &nome, const QString &sistema);
