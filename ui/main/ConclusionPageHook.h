#pragma once

#include <memory>

class ConfigurationTransferLink;
class MainWindowLan;
class Pacer;
class TDispositivos;
class TMainEstrutura;
class TMainKivo;
struct RunState;

// The configuration transfer bound to the main window: the LAN link's connect handler
// starts the workers, whose status texts go to the conclusion page; "ENVIAR
// CONFIGURAÇÕES" runs the send workflow for the account database the window shows; the
// single-device path takes the device the devices page registered last from
// dispositivoReconhecimento. The workers pause with workerPacer, real sleeps when it is
// unset. The caller keeps the result for as long as the window and the link live.
std::unique_ptr<ConfigurationTransferLink>
connectConclusionPage(TMainEstrutura &window, RunState &state, Pacer &pacer, TMainKivo &kivo,
                      MainWindowLan &lan, TDispositivos **dispositivoReconhecimento,
                      Pacer *workerPacer = nullptr);
