/*
 * Binds the main window's widgets to MainFrameFlow and answers FrameView from TMainEstrutura's
 * page table and tab widget. The constructor wires every built page's navigation buttons to flow
 * actions and starts a one-shot timer that sends the flow to the login. It also forwards released
 * keys and the sync timer's ticks, and installs this object as the window's event filter so that a
 * close must pass the flow's FormCloseQuery. The admin-code dialog is opened here, and
 * afterAdminCodeDialog reapplies the parameters.
 */
#include "ui/main/WindowFrame.h"

#include "app/Messages.h"
#include "app/RunState.h"
#include "cloud/UploadSync.h"
#include "lan/CentralLink.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "ui/main/Page.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/TfrmPassword.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

WindowFrame::WindowFrame(TMainEstrutura &window, PageServices services, UploadSync &upload,
                         GetUsuarioId get_usuario_id, std::function<bool()> changesKept)
    : QObject(&window), m_window(window), m_services(services), m_upload(upload),
      m_getUsuarioId(std::move(get_usuario_id)),
      m_flow(services.state, services.session, window, services.pacer, services.link, upload, *this,
             std::move(changesKept))
{
    connectButtons();
    createTimers();
    traceIrAndReplacementAnswers();
    connect(&window, &TMainEstrutura::keyReleased, this,
            [this](int key) { m_flow.keyReleased(key); });
    connect(window.tmrSincronizando, &QTimer::timeout, this,
            [this] { m_window.setSyncProgressText(m_upload.tmrSincronizandoTimer()); });
    window.installEventFilter(this);
}

void WindowFrame::connectButtons()
{
    for (const PageRow &row : m_window.pageTable()) {
        const Page *page = m_window.page(row.id);
        // A row of the page table whose page was not built is skipped, so it gets no button
        // handlers.
        if (!page)
            continue;
        for (const NavigationButton &navigation : page->navigation()) {
            connect(navigation.button, &QAbstractButton::clicked, this,
                    [this, action = navigation.action] {
                        m_window.ActiveControlNil();
                        m_flow.run(action);
                    });
        }
    }
}

void WindowFrame::traceIrAndReplacementAnswers()
{
    // The IR pages and the replacements handle these answers; the trace gets them too, so
    // that a central's behaviour can be followed from the trace alone. Trace lines are
    // broadcast and heard back, so they never repeat an answer's own words.
    CentralLink &link = m_services.link;
    connect(&link, &CentralLink::irCaptureFailed, this,
            [this] { m_services.traceLine(u"IR answer: learning failed"_s); });
    connect(&link, &CentralLink::deleteAllIrAnswer, this, [this](bool ok) {
        m_services.traceLine(ok ? u"IR answer: codes erased"_s : u"IR answer: erasing failed"_s);
    });
    connect(&link, &CentralLink::replacementDeviceRegistered, this, [this](int tipo, int mac, int) {
        m_services.traceLine(u"replacement device: "_s + QString::number(tipo) + u" "_s +
                             QString::number(mac));
    });
}

void WindowFrame::createTimers()
{
    const auto oneShot = [this](const QString &name, int interval, auto action) {
        auto *timer = new QTimer(&m_window);
        timer->setObjectName(name);
        timer->setInterval(interval);
        // Firing disables the timer before the handler runs.
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, action);
        return timer;
    };
    // An interval of 1 ms defers the move to the login until the event loop runs, after
    // construction has returned.
    oneShot(u"TimerInicioLogin"_s, 1, [this] { m_flow.goToLogin(); })->start();
}

bool WindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A close that the flow refuses is ignored and consumed here. Every other event goes on to the
    // default filter.
    if (watched == &m_window && event->type() == QEvent::Close && !m_flow.FormCloseQuery()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void WindowFrame::SetParametros()
{
    emit m_services.session.changes.parametersChanged();
}

int WindowFrame::currentPage() const
{
    return m_window.currentPageId();
}

int WindowFrame::currentIndex() const
{
    return m_window.pgcBody->currentIndex();
}

int WindowFrame::pageCount() const
{
    return int(m_window.pageTable().size());
}

int WindowFrame::pageIdAt(int index) const
{
    // The index must lie in 0..pageCount()-1.
    return m_window.pageTable().at(index).id;
}

void WindowFrame::clearSelections()
{
    m_window.clearSelections();
}

void WindowFrame::openAdminCodeDialog()
{
    // The dialog lives on the stack and exec() blocks until it closes. The window serves both as
    // its UserInteraction and as its parent.
    TfrmPassword dialog(m_getUsuarioId, m_services.state, m_window, &m_window);
    dialog.exec();
}

void WindowFrame::afterAdminCodeDialog()
{
    SetParametros();
}
