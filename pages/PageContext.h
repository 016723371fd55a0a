#pragma once

#include <QString>

#include <functional>

class Pacer;
class SyncService;
class UserInteraction;

// What the centrals and devices pages share: how they reach the user, the fixed waits,
// the account service for record uploads, the login and the run's settings.
struct PageContext
{
    PageContext(UserInteraction &ui, Pacer &pacer, SyncService &sync)
        : ui(ui), pacer(pacer), sync(sync)
    {}

    UserInteraction &ui;
    Pacer &pacer;
    SyncService &sync;
    // The trace lines to the LAN; optional.
    std::function<void(const QString &line)> trace;
    // Runs fn after ms milliseconds on the main thread (a one-shot timer in the window).
    // Unset: the wait goes through the pacer and fn runs at once.
    std::function<void(int ms, std::function<void()> fn)> singleShot;

    QString software_type;   // "0" Kivo, "1" Celora
    bool VersaoFull = false; // full (technician) mode
    bool use_pre_wizard_mvx = false;
    bool alfa_atualiza_ordem_central = false;

    void traceLine(const QString &line) const
    {
        if (trace)
            trace(line);
    }
    void later(int ms, std::function<void()> fn) const;
};

// The display name of a device model: under software type "1" the plug, keypad dimmer
// and IR blaster get the partner's names; every other name stays as it is.
QString getNome(const QString &nome, const QString &sistema);
