#pragma once

#include "ui/main/Page.h"

#include <QObject>

class ConfigurationSendPage;
class QLabel;
class Session;
class TMainEstrutura;

// The conclusion page of the main window: "ENVIAR CONFIGURAÇÕES" sends every marked
// central of the session's account its configuration; the transfer's status texts
// reach the page's status line through the window.
class ConclusaoPage : public QObject, public Page
{
    Q_OBJECT
public:
    ConclusaoPage(QWidget &sheet, TMainEstrutura &window, Session &session,
                  ConfigurationSendPage &sending);

    // Page
    void entered() override;

private:
    void setStatus(const QString &text);

    QLabel *m_status = nullptr;
};
