#include "ui/main/TMainEstrutura.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "pages/frame/PageEntry.h"
#include "ui/InterfaceImage.h"
#include "ui/controls/MessageBoxLook.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/MainWindowPages.h"
#include "ui/main/TfrmAbout.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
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

TMainEstrutura::TMainEstrutura(RunState &state, Session &session, MessageBoxFunction messageBox,
                               QWidget *parent)
    : QMainWindow(parent), m_state(state), m_session(session), m_messageBox(std::move(messageBox))
{
    setObjectName(u"TMainEstrutura"_s);
    setWindowTitle(u"Software de Configuração"_s);
    pgcBody = buildMainWindowPages(this);
    // Opens at the pages' design size, the smallest it can be; it may grow or be maximised.
    resize(centralWidget()->minimumSize());

    m_about = new TfrmAbout(this);
    m_about->setQuestionAsker(this);

    tmrSincronizando = new QTimer(this);
    tmrSincronizando->setObjectName(u"tmrSincronizando"_s);
    tmrSincronizando->setInterval(UploadSync::tmrSincronizandoInterval);

    connect(pgcBody, &QTabWidget::currentChanged, this, &TMainEstrutura::pageEntered);
}

void TMainEstrutura::pagesBuilt()
{
    EditUsuario = findChild<QLineEdit *>(u"EditUsuario"_s);
    EditSenha = findChild<QLineEdit *>(u"EditSenha"_s);
    TextEnvioGeral = findChild<QLabel *>(u"TextEnvioGeral"_s);
    // Edit boxes keep their key releases to themselves, so the window watches them.
    const auto boxes = findChildren<QLineEdit *>();
    for (QLineEdit *box : boxes)
        box->installEventFilter(this);
    FormCreate();
}

TMainEstrutura::~TMainEstrutura() = default;

void TMainEstrutura::FormCreate()
{
    HideTabs();
    caminho_exe = QDir::currentPath();
    m_state.bSyncVoltar = false;
    DefineImageInterface(findChild<PictureBox *>(u"ImageLogoKivo"_s), u"img_logotop.png"_s);
    m_state.bCanClose = true;
    pgcBody->setCurrentIndex(MainPages::TabSheetLogin);
}

void TMainEstrutura::HideTabs()
{
    pgcBody->tabBar()->hide();
    pgcBody->repaint();
}

int TMainEstrutura::currentPage() const
{
    return pgcBody->currentIndex();
}

void TMainEstrutura::goToPage(int index)
{
    if (index == pgcBody->currentIndex())
        pageEntered(index);
    else
        pgcBody->setCurrentIndex(index);
}

void TMainEstrutura::pageEntered(int index)
{
    PageEntryContext context;
    context.VersaoFull = m_state.VersaoFull;
    context.limit_channel_mvx = m_state.settings.limit_channel_mvx;
    context.use_pre_wizard_mvx = m_state.settings.use_pre_wizard_mvx;
    context.current_central = m_session.current_central;
    context.current_dispositivo = m_session.current_dispositivo;
    context.current_iav = m_session.current_iav;
    const PageEntry entry = pageEntry(index, context);

    QWidget *page = pgcBody->widget(index);
    for (const auto &[name, shown] : entry.visible) {
        if (auto *control = findChild<QWidget *>(name))
            control->setVisible(shown);
    }
    auto *strip = page->findChild<TPanelCarrossel *>();
    if (strip && entry.carouselToStart)
        strip->ScrollBoxCarrossel->horizontalScrollBar()->setValue(0);
    if (strip && entry.leftArrow)
        strip->ImageSetaEsquerda->setVisible(*entry.leftArrow);
    if (strip && entry.rightArrow)
        strip->ImageSetaDireita->setVisible(*entry.rightArrow);
    if (entry.focusUserName)
        EditUsuario->setFocus();
    if (entry.restoreCaption && !appTitle.isEmpty())
        setWindowTitle(appTitle);
    if (entry.controlesTitle)
        findChild<QLabel *>(u"LabelTituloControles"_s)->setText(*entry.controlesTitle);
    if (index == MainPages::TabSheetControles) {
        if (auto *irs = findChild<TPanelCarrossel *>(u"PanelCarrosselIRs"_s)) {
            const auto tiles = irs->ScrollBoxCarrossel->widget()->findChildren<QWidget *>(
                Qt::FindDirectChildrenOnly);
            qDeleteAll(tiles);
        }
    }
    if (entry.clearStatusText)
        TextoGeral({});
    markStep(index);
    emit pageShown(index);
}

void TMainEstrutura::markStep(int index)
{
    static const char *const steps[kNavigationSteps] = {
        "ImageNavLogin",     "ImageNavCentrais", "ImageNavDispositivos", "ImageNavCortinas",
        "ImageNavControles", "ImageNavIRs",      "ImageNavCameras",      "ImageNavConclusao"};
    // The step each page belongs to; the configuration page has none of its own.
    static constexpr int stepOfPage[MainPages::Count] = {0, 1, 2, 3, 4, 4, 5, 6, -1, 7, 0, 0};
    const int current = stepOfPage[index];
    // Back on the login page the installer starts over.
    if (index == MainPages::TabSheetLogin)
        m_visitedSteps.reset();
    if (current >= 0)
        m_visitedSteps.set(current);

    bool pictures = false;
    for (int i = 0; i < kNavigationSteps; ++i) {
        const QString name = QLatin1String(steps[i]);
        auto *image = findChild<PictureBox *>(name);
        image->setVisible(i == current);
        pictures = pictures || !image->picture().isNull();
        findChild<PictureBox *>(name + u"Visitado"_s)
            ->setVisible(m_visitedSteps.test(i) && i != current);
    }
    for (int i = 0; i < kNavigationSteps; ++i) {
        auto *caption = findChild<QLabel *>(QLatin1String(steps[i]) + u"Caption"_s);
        caption->setVisible(!pictures);
        caption->setProperty("active", i == current);
        caption->style()->unpolish(caption);
        caption->style()->polish(caption);
    }
}

void TMainEstrutura::TextoGeral(const QString &text)
{
    TextEnvioGeral->setText(text);
    TextEnvioGeral->repaint();
}

void TMainEstrutura::setStatusText(const QString &text)
{
    TextoGeral(text);
}

void TMainEstrutura::ActiveControlNil()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

bool TMainEstrutura::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && qobject_cast<QLineEdit *>(watched)) {
        keyReleaseEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainEstrutura::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        QMainWindow::keyReleaseEvent(event);
        return;
    }
    emit keyReleased(event->key());
}

QString TMainEstrutura::boxTitle(const QString &caption) const
{
    return caption.isNull() ? (appTitle.isEmpty() ? windowTitle() : appTitle) : caption;
}

MessageAnswer TMainEstrutura::showMessage(const QString &text, MessageIcon icon,
                                          MessageButtons buttons, const QString &caption)
{
    const QString title = boxTitle(caption);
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
    QTimer::singleShot(ms, &box, [&box, &timedOut] {
        timedOut = true;
        box.done(QMessageBox::NoButton);
    });
    const int result = box.exec();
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

void TMainEstrutura::setSyncProgressVisible(bool visible)
{
    findChild<QLabel *>(u"lblSincronizando"_s)->setVisible(visible);
    if (visible)
        tmrSincronizando->start();
    else
        tmrSincronizando->stop();
}
