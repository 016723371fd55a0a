#pragma once

#include "pages/configuration/EmbeddedBrowser.h"

#include <QObject>
#include <QPointer>

class QWebEngineView;
class QWidget;

// The configuration page's browser: an embedded Chromium view filling its area, with a
// black background. Destroying this object destroys the view; a view that went away
// with its window is left alone. Events stop with this object.
class ConfigurationBrowser : public EmbeddedBrowser
{
public:
    ConfigurationBrowser(QWidget *area, Events events);
    ~ConfigurationBrowser() override;

    void showHtml(const QString &html, const QUrl &address) override;
    void loadGet(const QUrl &url) override;
    void loadPost(const QUrl &url, const QByteArray &contentType, const QByteArray &body) override;
    void reload() override;

private:
    // The connections' context: deleting it first silences the view's last events.
    QObject m_receiver;
    QPointer<QWebEngineView> m_view;
};
