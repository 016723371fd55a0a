/*
 * Implements the main window: a tab control with hidden tabs holds one sheet per table row, and
 * the pages are made on those sheets after construction, by makePages. Every page change, by
 * showPage or a direct index change, goes through pageEntered, which tells the old page it is left
 * and the new one it is entered, updates the step bar and emits pageShown. Message boxes go to the
 * injected function when one is set, otherwise to a real QMessageBox in the brand's look. Wait
 * pop-ups are forwarded to the TfrmAbout, and key releases of the window's edit boxes are
 * re-emitted as keyReleased.
 */
#include "ui/main/TMainEstrutura.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "ui/BrandLook.h"
#include "ui/controls/MessageBoxLook.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/Page.h"
#include "ui/main/TfrmAbout.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QMessageBox::StandardButtons standardButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Anything but Yes, No or Cancel maps to Ok, including the NoButton a timed-out box returns;
// showTimedMessage tells timeouts apart itself.
MessageAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace

TMainEstrutura::TMainEstrutura(RunState &state, PageTable pages, const BrandLook &look,
                               MessageBoxFunction messageBox, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_table(std::move(pages)),
      m_messageBox(std::move(messageBox))
{
    setObjectName(u"TMainEstrutura"_s);
    setWindowTitle(u"Software de Configuração"_s);
    look.dressWindow(this);
    // The sheets exist from here on, in table order; makePages later finds each row's sheet by the
    // same index.
    const MainWindowWidgets widgets = buildMainWindowPages(this, m_table, look);
    pgcBody = widgets.body;
    m_steps = widgets.steps;
    m_syncProgress = widgets.syncProgress;
    m_stepOfRow = pageSteps(m_table).stepOfRow;
    m_visitedSteps.assign(m_steps.size(), false);
    // Opens at the pages' design size, the smallest it can be; it may grow or be maximised.
    resize(centralWidget()->minimumSize());

    m_about = new TfrmAbout(this, look);
    m_about->setQuestionAsker(this);

    tmrSincronizando = new QTimer(this);
    tmrSincronizando->setObjectName(u"tmrSincronizando"_s);
    tmrSincronizando->setInterval(UploadSync::tmrSincronizandoInterval);

    // Connected only after the sheets are built, so building them runs no pageEntered.
    connect(pgcBody, &QTabWidget::currentChanged, this, &TMainEstrutura::pageEntered);
}

void TMainEstrutura::makePages(PageKit &kit)
{
    // m_pages[i] belongs to row i, which page() and pageEntered rely on; while this loop runs,
    // page() gives null for the rows not yet made.
    for (size_t i = 0; i < m_table.size(); ++i)
        m_pages.push_back(m_table[i].make(*pgcBody->widget(int(i)), kit));
    // Edit boxes keep their key releases to themselves, so the window watches the
    // application's events for those of its own boxes.
    qApp->installEventFilter(this);
    FormCreate();
}

TMainEstrutura::~TMainEstrutura()
{
    // The pages go with the window's children; the tab control must not tell them of the
    // changes its own teardown makes.
    disconnect(pgcBody, nullptr, this, nullptr);
    m_pages.clear();
}

void TMainEstrutura::FormCreate()
{
    HideTabs();
    caminho_exe = QDir::currentPath();
    m_state.bSyncVoltar = false;
    m_state.bCanClose = true;
    pgcBody->setCurrentIndex(0);
    markStep(pgcBody->currentIndex());
}

void TMainEstrutura::HideTabs()
{
    pgcBody->tabBar()->hide();
    pgcBody->repaint();
}

Page *TMainEstrutura::page(int id) const
{
    const int index = rowIndexOf(m_table, id);
    // Also checked against m_pages, since during makePages only the earlier rows have pages; an
    // unknown id gives null.
    return index >= 0 && index < int(m_pages.size()) ? m_pages[index] : nullptr;
}

QWidget &TMainEstrutura::sheet(int id) const
{
    return *pgcBody->widget(rowIndexOf(m_table, id));
}

int TMainEstrutura::currentPageId() const
{
    const int index = pgcBody->currentIndex();
    return index >= 0 ? m_table.at(index).id : -1;
}

void TMainEstrutura::goToPage(int id)
{
    showPage(id);
}

void TMainEstrutura::showPage(int id)
{
    const int index = rowIndexOf(m_table, id);
    if (index < 0)
        return;
    // Re-showing the current page emits no currentChanged, so pageEntered is called directly to
    // enter it again.
    if (index == pgcBody->currentIndex())
        pageEntered(index);
    else
        pgcBody->setCurrentIndex(index);
}

void TMainEstrutura::pageEntered(int index)
{
    // left() runs only when the index really changes and a page exists there; re-entering the same
    // page calls entered() alone.
    if (m_shown != index && m_shown >= 0 && m_shown < int(m_pages.size()))
        m_pages[m_shown]->left();
    m_shown = index;
    // A sheet whose page is not made yet gets no entered(), but the step bar and pageShown still
    // follow.
    if (index < int(m_pages.size()))
        m_pages[index]->entered();
    markStep(index);
    emit pageShown(m_table.at(index).id);
}

void TMainEstrutura::clearSelections()
{
    for (Page *page : m_pages)
        page->clearSelection();
}

void TMainEstrutura::markStep(int index)
{
    const int current = m_stepOfRow.at(index);
    // Back on the first page the installer starts over.
    if (index == 0)
        m_visitedSteps.assign(m_steps.size(), false);
    // Ticks accumulate as steps are passed: visiting pages of steps 0, 1, 2 and then a step-1 page
    // highlights step 1 and ticks 0 and 2.
    if (current >= 0)
        m_visitedSteps[current] = true;

    // The captions stand in only when no step has a picture: a single loaded picture hides every
    // caption.
    bool pictures = false;
    for (int i = 0; i < int(m_steps.size()); ++i) {
        const StepBarPictures &step = m_steps[i];
        step.step->setVisible(i == current);
        pictures = pictures || !step.step->picture().isNull();
        step.visited->setVisible(m_visitedSteps[i] && i != current);
    }
    for (int i = 0; i < int(m_steps.size()); ++i) {
        QLabel *caption = m_steps[i].caption;
        caption->setVisible(!pictures);
        caption->setProperty("active", i == current);
        // Re-polishing makes the style sheet apply the changed active property; setting the
        // property alone does not restyle the label.
        caption->style()->unpolish(caption);
        caption->style()->polish(caption);
    }
}

void TMainEstrutura::setStatusText(const QString &text)
{
    m_statusLine.set(text);
}

void TMainEstrutura::ActiveControlNil()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

bool TMainEstrutura::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Only line edits inside this window are taken; the release is consumed, so it reaches
        // keyReleaseEvent once.
        if (box && isAncestorOf(box)) {
            keyReleaseEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainEstrutura::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeated releases go to the base class and are not emitted, so a held key gives one
    // keyReleased.
    if (event->isAutoRepeat()) {
        QMainWindow::keyReleaseEvent(event);
        return;
    }
    emit keyReleased(event->key());
}

QString TMainEstrutura::boxTitle(const QString &caption) const
{
    // A null caption falls back to appTitle, then the window title; an empty but non-null caption
    // is kept.
    return caption.isNull() ? (appTitle.isEmpty() ? windowTitle() : appTitle) : caption;
}

MessageAnswer TMainEstrutura::showMessage(const QString &text, MessageIcon icon,
                                          MessageButtons buttons, const QString &caption)
{
    const QString title = boxTitle(caption);
    // With a replacement set no box is shown and its answer is returned as it is.
    if (m_messageBox)
        return m_messageBox(text, icon, buttons, title);
    QMessageBox box(boxIcon(icon), title, text, standardButtons(buttons), this);
    applyMessageBoxLook(box, icon);
    return answerOf(box.exec());
}

MessageAnswer TMainEstrutura::showTimedMessage(const QString &text, MessageIcon icon,
                                               MessageButtons buttons, const QString &caption,
                                               int ms)
{
    const QString title = boxTitle(caption);
    if (m_messageBox)
        return m_messageBox(text, icon, buttons, title);
    QMessageBox box(boxIcon(icon), title, text, standardButtons(buttons), this);
    applyMessageBoxLook(box, icon);
    bool timedOut = false;
    // The timer's context is the box, so if the box closes first the timer goes with it and the
    // lambda never runs.
    QTimer::singleShot(ms, &box, [&box, &timedOut] {
        timedOut = true;
        box.done(QMessageBox::NoButton);
    });
    const int result = box.exec();
    // done(NoButton) alone would map to Ok, so the flag decides Timeout.
    return timedOut ? MessageAnswer::Timeout : answerOf(result);
}

void TMainEstrutura::showWait(const QString &text)
{
    m_about->ShowForm(text);
}

void TMainEstrutura::closeWait()
{
    m_about->CloseForm();
}

void TMainEstrutura::showWaitTimed(const QString &text, int ms)
{
    m_about->ShowFormTimed(text, ms);
}

void TMainEstrutura::setWaitDetail(const QString &text)
{
    m_about->ShowDetail(text);
}

void TMainEstrutura::showCancellableWait(const QString &text)
{
    m_about->ShowFormCancellable(text);
}

bool TMainEstrutura::waitCancelled() const
{
    return m_about->cancelled();
}

void TMainEstrutura::setSyncProgressText(const QString &text)
{
    m_syncProgress->setText(text);
}

void TMainEstrutura::setSyncProgressVisible(bool visible)
{
    m_syncProgress->setVisible(visible);
    if (visible)
        tmrSincronizando->start();
    else
        tmrSincronizando->stop();
}
