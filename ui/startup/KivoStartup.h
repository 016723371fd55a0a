#pragma once

#include "app/RunState.h"
#include "cloud/ServerRegion.h"
#include "lan/LanEndpoints.h"
#include "model/DimmerCatalogue.h"
#include "ui/MainWindowAssembly.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HttpClient;
class QLockFile;
class Pacer;
class SoapClient;
class TDataModule1;
class TMainKivo;
class TSplashScreen;

// What start-up may be given instead of the real thing; tests use loopback addresses,
// answer message boxes themselves and watch the trace lines.
struct StartupOptions
{
    // Where the IR converter library shipped with the program is read from.
    QString irConverterSource = QStringLiteral(":/irconv/libuniir.so");
    LanEndpoints lan;
    MessageBoxFunction messageBox;
    // Sees every trace line too; unset in the program, which only broadcasts them.
    TraceFunction traceObserver;
    // The waits of start-up (a sleeping pacer when unset) and of the window's work (an
    // event-loop pacer when unset).
    Pacer *pacer = nullptr;
    // Limit of each geolocation request, so a silent service cannot hold start-up.
    std::chrono::milliseconds geolocationTimeout{5000};
};

// The program's start-up: settings, messages, the IR code database, the windows with
// their brand look, the region server and the remembered login, then the message loop.
class KivoStartup
{
public:
    explicit KivoStartup(StartupOptions options = {});
    ~KivoStartup();

    // Every step before the message loop. False when start-up had to stop (the IR code
    // database or a window could not be opened); the error has been shown then.
    bool run();
    // The message loop and the clean-up after it; answers the loop's exit code.
    int exec();
    // Ends the message loop with `code`. Asked before the loop runs (a nested loop of
    // start-up would swallow a plain exit), the loop then does not start at all.
    void requestExit(int code);
    // SIGTERM or SIGINT: the close question cannot be asked then, so what was not
    // uploaded is written to the log, and the program ends like requestExit(0).
    void endOnSignal(int signal);

    RunState &state() { return m_state; }
    MainProgram *program() const { return m_program.get(); }
    TMainEstrutura *mainWindow() const { return m_program ? &m_program->window() : nullptr; }
    TMainKivo *lanLink() const { return m_program ? &m_program->kivo() : nullptr; }
    SoapClient *HTTPRIO1() const { return m_account.get(); }
    SoapClient *HTTPRIOFirmware() const { return m_firmware.get(); }
    TSplashScreen *splash() const { return m_splash.get(); }
    const std::vector<DimmerCatalogueRow> &cdsPropriedadesDimmer() const { return m_dimmers; }

    void trace(const QString &line) const;

private:
    void showStartupError(const QString &text, MessageIcon icon = MessageIcon::Error);
    // Takes the lock that says this user's program runs (kept until the end); false when
    // another program of the user holds it.
    bool claimTheRun();
    void chooseRegion();
    // Wires the hidden server list of the login page to the manual region choice.
    void connectServerList();
    void startUpdater();

    StartupOptions m_options;
    // Released last, once everything the run made is gone.
    std::unique_ptr<QLockFile> m_runLock;
    RunState m_state;
    std::optional<int> m_exitCode; // set by requestExit
    RegionSettings m_region;       // the servers the region choices pick from
    std::vector<DimmerCatalogueRow> m_dimmers;
    std::shared_ptr<HttpClient> m_http;
    std::unique_ptr<SoapClient> m_account;
    std::unique_ptr<SoapClient> m_firmware;
    std::unique_ptr<TSplashScreen> m_splash;
    std::unique_ptr<TDataModule1> m_dataModule;
    std::unique_ptr<MainProgram> m_program;
};
