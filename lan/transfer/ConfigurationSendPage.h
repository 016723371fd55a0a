#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class CentralLink;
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
class ConfigurationSendPage : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        UserInteraction *ui = nullptr;
        Pacer *pacer = nullptr;
        TransferTransport *transport = nullptr; // the load types
        CentralLink *link = nullptr;            // the connection requests
        std::function<void()> ActiveControlNil;
        QString software_type; // "0" Kivo, "1" Celora: the confirmation's caption
        int noConnectionNoticeMs = 30000;
    };

    // How long the confirmation stays open before it closes by itself.
    static constexpr int kConfirmationMs = 20000;

    ConfigurationSendPage(Services services, ConfigurationTransfer &transfer,
                          QObject *parent = nullptr);

    void EnviarConfiguracoesClick(TBancoDados *database);

    // Sends the load types of a central's devices, pacing them.
    void send_tipo_carga(TCentral *central);

private:
    void noConnectionCheck();

    Services m_services;
    ConfigurationTransfer &m_transfer;
    QTimer m_noConnection;
    QSet<QString> m_waitingFor; // MACs of asked centrals that have not connected yet
};
