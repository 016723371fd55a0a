#pragma once

#include "cloud/ServerRegion.h"

#include <memory>

class CentralDownload;
class CentraisPage;
class DispositivosPage;
class MainWindowLan;
class Pacer;
class SoapClient;
class SyncService;
class TMainEstrutura;
class TMainKivo;
struct RunState;

// The centrals and devices pages bound to the main window: its rebuild and discovery
// hooks, its selection fields, the LAN link's answers and the account and firmware
// services. The caller keeps the result for as long as the window lives.
struct MainWindowCentralPages
{
    MainWindowCentralPages();
    ~MainWindowCentralPages();
    std::unique_ptr<SyncService> sync;
    std::unique_ptr<CentraisPage> centrais;
    std::unique_ptr<DispositivosPage> dispositivos;
};

std::unique_ptr<MainWindowCentralPages>
connectMainWindowCentralPages(TMainEstrutura &window, RunState &state, Pacer &pacer,
                              TMainKivo &kivo, MainWindowLan &lan, SoapClient &HTTPRIO1,
                              SoapClient &HTTPRIOFirmware, CentralDownload &downloads,
                              TraceFunction trace);
