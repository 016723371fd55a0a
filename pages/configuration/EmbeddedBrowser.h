#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// The embedded web browser of the configuration page, as the workflow drives it. The page
// makes one with the events it must report; destroying it closes the browser.
class EmbeddedBrowser
{
public:
    struct Events
    {
        // A load of the main frame started.
        std::function<void()> loadStarted;
        // A load of the main frame ended; `ok` is false for a load that failed or was
        // replaced by another one.
        std::function<void(const QUrl &address, bool ok)> loadEnded;
    };

    virtual ~EmbeddedBrowser() = default;

    // Shows an HTML text as if it had been loaded from `address`.
    virtual void showHtml(const QString &html, const QUrl &address) = 0;
    virtual void loadGet(const QUrl &url) = 0;
    virtual void loadPost(const QUrl &url, const QByteArray &contentType,
                          const QByteArray &body) = 0;
    // Loads the current page again.
    virtual void reload() = 0;
};
