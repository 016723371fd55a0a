/*
 * Places a QWebEngineView in a given area and passes the main frame's load events to the caller's
 * callbacks. The connection uses m_receiver as its context, so the callbacks end with this object.
 * The destructor also disconnects explicitly and stops the view before deleting it. Each load
 * method does nothing once QPointer shows that the view has been deleted elsewhere.
 */
#include "ui/pages/ConfigurationBrowser.h"

#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

ConfigurationBrowser::ConfigurationBrowser(QWidget *area, Events events)
{
    m_view = new QWebEngineView(area);
    m_view->setObjectName(u"crm"_s);
    m_view->page()->setBackgroundColor(Qt::black);
    // An existing layout is reused. Otherwise a margin-free vertical layout is made, so the view
    // fills the whole area.
    if (!area->layout()) {
        auto *layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    area->layout()->addWidget(m_view);
    // The main frame's loads, each with the address it was for.
    QObject::connect(m_view->page(), &QWebEnginePage::loadingChanged, &m_receiver,
                     [events](const QWebEngineLoadingInfo &info) {
                         switch (info.status()) {
                         case QWebEngineLoadingInfo::LoadStartedStatus:
                             events.loadStarted();
                             break;
                         case QWebEngineLoadingInfo::LoadSucceededStatus:
                             events.loadEnded(info.url(), true);
                             break;
                         case QWebEngineLoadingInfo::LoadStoppedStatus:
                         // Stopped and failed loads are both reported as unsuccessful, each with
                         // the URL it was for.
                         case QWebEngineLoadingInfo::LoadFailedStatus:
                             events.loadEnded(info.url(), false);
                             break;
                         }
                     });
    m_view->show();
}

ConfigurationBrowser::~ConfigurationBrowser()
{
    if (!m_view)
        return;
    // Disconnecting before stop() keeps the stop status that the stop may raise from reaching the
    // callbacks.
    QObject::disconnect(m_view->page(), nullptr, &m_receiver, nullptr);
    m_view->stop();
    delete m_view.data();
}

void ConfigurationBrowser::showHtml(const QString &html, const QUrl &address)
{
    if (m_view)
        m_view->setHtml(html, address);
}

void ConfigurationBrowser::loadGet(const QUrl &url)
{
    if (m_view)
        m_view->load(url);
}

void ConfigurationBrowser::loadPost(const QUrl &url, const QByteArray &contentType,
                                    const QByteArray &body)
{
    if (!m_view)
        return;
    QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
    // The caller sets the content type, and the body is sent unchanged.
    request.setHeader("Content-Type", contentType);
    request.setPostData(body);
    m_view->load(request);
}

void ConfigurationBrowser::reload()
{
    if (m_view)
        m_view->reload();
}
