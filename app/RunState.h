#pragma once

#include "app/BrandImages.h"
#include "app/SistemaSettings.h"

#include <QString>

#include <atomic>

// What one run of the program keeps for every part to read: the settings read at
// start-up, the brand pictures they name, the region chosen from the PC's location, and
// the window-wide flags.
// Written on the main thread; bCanClose and bSyncVoltar are also read and written by
// the background upload, hence atomic.
struct RunState
{
    // Made at start-up; afterwards only the remembered login is made anew when written.
    StartupSettings settings;
    BrandImages brandImages; // of settings.brandPictures

    // Full (technician) mode: the settings' mode at start-up, then switched by the
    // administrator code.
    bool VersaoFull = false;
    // The password box holds the remembered digest: set at start-up from the remembered
    // login, cleared by a key typed into the login boxes.
    bool savedUserInUse = false;

    QString country; // two-letter code, "NULL" or empty
    QString loc;     // "lat,lon", "NULL" or empty
    QString city;
    QString sigla_server; // "BR", "SG" or "CN"

    // False while an upload sweep runs: the window must not close then.
    std::atomic<bool> bCanClose{true};
    // The sweep that is started should come back to the centrals page.
    std::atomic<bool> bSyncVoltar{false};
    // Configuration sendings that failed since the last request (main thread).
    int iEnvioFalho = 0;
};
