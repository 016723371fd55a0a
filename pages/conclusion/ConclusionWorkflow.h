#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class CentralLink;
class ConclusionView;
class ConfigurationTransfer;
class Pacer;
class TBancoDados;
class TCentral;
class TransferTransport;
class UserInteraction;

// The conclusion page's "ENVIAR CONFIGURAÇÕES": after a confirmation, sends every marked
// central its load types and asks it to connect; each central that connects gets a
// transfer worker (ConfigurationTransfer). Lives on the main thread.
//
// A central that never connects would leave the page waiting without a word, so once
// noConnectionNoticeMs has passed after the last request the user is told, once, when
// some asked central has not connected.
//
// A central whose configuration is being written is not started again: its step belongs
// to the running worker, and starting over would delete what that worker has sent. The
// user is told which centrals were left out. While a sending is under way (asking,
// waiting for the centrals, or any worker running) the page keeps its button disabled.
class ConclusionWorkflow : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        UserInteraction &ui;
        Pacer &pacer;
        TransferTransport &transport; // the load types
        CentralLink &link;            // the connection requests
        ConfigurationTransfer &transfer;
    };

    struct Settings
    {
        QString software_type; // "0" Kivo, "1" Celora: the confirmation's caption
        int noConnectionNoticeMs = 30000;
    };

    // How long the confirmation stays open before it closes by itself.
    static constexpr int kConfirmationMs = 20000;

    ConclusionWorkflow(Services services, ConclusionView &view, Settings settings,
                       QObject *parent = nullptr);

    void EnviarConfiguracoesClick(TBancoDados *database);

    // True from a click until every asked central has connected (or the notice about
    // those that did not was given) and no transfer worker runs.
    bool sending() const;

    // Sends the load types of a central's devices, pacing them.
    void send_tipo_carga(TCentral *central);

signals:
    // sending() changed.
    void sendingChanged(bool sending);

private:
    void noConnectionCheck();
    void updateSending();

    Services m_services;
    ConclusionView &m_view;
    Settings m_settings;
    QTimer m_noConnection;
    QSet<QString> m_waitingFor;  // MACs of asked centrals that have not connected yet
    bool m_asking = false;       // inside EnviarConfiguracoesClick
    bool m_sendingShown = false; // what sendingChanged told last
};
