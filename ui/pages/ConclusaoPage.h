#pragma once

#include <QObject>

class ConfigurationSendPage;
class Session;
class TMainEstrutura;

// The conclusion page of the main window: "ENVIAR CONFIGURAÇÕES" sends every marked
// central of the session's account its configuration; the transfer's status texts
// reach the page's status line through the window.
class ConclusaoPage : public QObject
{
    Q_OBJECT
public:
    ConclusaoPage(TMainEstrutura &window, Session &session, ConfigurationSendPage &sending);
};
