#include "ui/main/TMainEstrutura.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "model/TDataModule1.h"
#include "ui/InterfaceImage.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/MainWindowPages.h"
#include "ui/main/TfrmAbout.h"
#include "ui/main/TfrmPassword.h"
#include "ui/shell/MainPages.h"
#include "ui/shell/PageEntry.h"
#include "ui/shell/SetParametros.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Characters the user-name box refuses.
const QString kRefusedInUserName = u" !#$%¨&*()+=§¬¢¹²³£´çÇ,;:<>~^?/|[]{}º ª°@'`\n"_s;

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

// Buttons whose action belongs to the frame itself.
bool isFrameButton(const QString &name)
{
    return navigationActionFor(name).has_value();
}

} // namespace

TMainEstrutura::TMainEstrutura(MainWindowServices services, QWidget *parent)
    : QMainWindow(parent), m_services(std::move(services)), m_state(*m_services.state)
{
    setObjectName(u"TMainEstrutura"_s);
    setWindowTitle(u"Software de Configuração"_s);
    pgcBody = buildMainWindowPages(this);
    EditUsuario = findChild<QLineEdit *>(u"EditUsuario"_s);
    EditSenha = findChild<QLineEdit *>(u"EditSenha"_s);
    TextEnvioGeral = findChild<QLabel *>(u"TextEnvioGeral"_s);
    setFixedSize(centralWidget()->size());

    m_about = new TfrmAbout(this);
    m_about->setQuestionAsker(this);

    MainFrameHooks hooks;
    hooks.currentPage = [this] { return currentPage(); };
    hooks.rebuildCentrais = [this] { call(rebuildCentrais); };
    hooks.rebuildDispositivos = [this] { call(rebuildDispositivos); };
    hooks.rebuildCameras = [this] { call(rebuildCameras); };
    hooks.searchCentrals = [this] { call(reconhecer_central); };
    hooks.startCentralSearchTimer = [this] {
        findChild<QTimer *>(u"tmrReconhecerCentrais"_s)->start();
    };
    hooks.clearSelections = [this] { call(clearSelections); };
    hooks.resetFormColours = [this] { call(resetFormColours); };
    hooks.openAdminCodeDialog = [this] { openAdminCodeDialog(); };
    hooks.afterAdminCodeDialog = [this] {
        findChild<QWidget *>(u"btnLoginCadastrese"_s)->setVisible(m_state.settings.VersaoFull);
        SetParametros();
    };
    m_flow = std::make_unique<MainFrameFlow>(m_state, *this, *m_services.pacer, std::move(hooks));

    createMenus();
    createTimers();
    connectNavigation();
    FormCreate();
}

TMainEstrutura::~TMainEstrutura() = default;

void TMainEstrutura::call(const std::function<void()> &f)
{
    if (f)
        f();
}

void TMainEstrutura::trace(const QString &line) const
{
    if (m_services.trace)
        m_services.trace(line);
}

void TMainEstrutura::FormCreate()
{
    HideTabs();
    m_flow->bF11 = false;
    m_flow->bF7 = false;
    caminho_exe = QDir::currentPath();
    if (m_services.irDatabase) {
        if (!m_services.irDatabase->loadBrands(current_listamarcasir))
            showMessage(SISTEMA_MENSAGEM_ERRO_OPEN_BD + u"\r\r\r"_s +
                            m_services.irDatabase->lastError(),
                        MessageIcon::Error, MessageButtons::Ok, {});
        m_services.irDatabase->disconnect();
    }
    m_state.bSyncVoltar = false;
    DefineImageInterface(findChild<PictureBox *>(u"ImageLogoKivo"_s), u"img_logotop.png"_s);
    ICountLoad = 0;
    m_state.bCanClose = true;
    pgcBody->setCurrentIndex(MainPages::TabSheetLogin);
    findChild<QTimer *>(u"TimerInicioLogin"_s)->start();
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
    context.VersaoFull = m_state.settings.VersaoFull;
    context.limit_channel_mvx = m_state.settings.limit_channel_mvx;
    context.use_pre_wizard_mvx = m_state.settings.use_pre_wizard_mvx;
    context.current_central = current_central;
    context.current_dispositivo = current_dispositivo;
    context.current_iav = current_iav;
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
    if (entry.openWebPage)
        trace(u"opening webpart"_s);
    markStep(index);
}

void TMainEstrutura::markStep(int index)
{
    // The step of the navigation bar that the page belongs to is highlighted.
    static const char *const steps[MainPages::Count] = {
        "ImageNavLoginCaption",     "ImageNavCentraisCaption",  "ImageNavDispositivosCaption",
        "ImageNavCortinasCaption",  "ImageNavControlesCaption", "ImageNavControlesCaption",
        "ImageNavIRsCaption",       "ImageNavCamerasCaption",   "ImageNavConclusaoCaption",
        "ImageNavConclusaoCaption", "ImageNavLoginCaption",     "ImageNavLoginCaption"};
    const QString active = QLatin1String(steps[index]);
    bool pictures = false;
    const auto images = findChildren<PictureBox *>(QRegularExpression(u"^ImageNav"_s));
    for (PictureBox *image : images) {
        image->setVisible(image->objectName() + u"Caption"_s == active);
        pictures = pictures || !image->picture().isNull();
    }
    const auto captions = findChildren<QLabel *>(QRegularExpression(u"^ImageNav.*Caption$"_s));
    for (QLabel *caption : captions) {
        caption->setVisible(!pictures);
        caption->setProperty("active", caption->objectName() == active);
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

void TMainEstrutura::createMenus()
{
    auto menu = [this](const QString &name, const QStringList &items) {
        auto *m = new QMenu(this);
        m->setObjectName(name);
        for (const QString &item : items) {
            QAction *action = m->addAction(item);
            action->setObjectName(item);
            // Their actions arrive with the pages that own them.
            action->setEnabled(false);
        }
    };
    menu(u"pmCentral"_s,
         {u"pmiAtualizarFirmware"_s, u"pmiSubstituircentral"_s, u"pmiAlterarIDCentral"_s});
    menu(u"pmDispositivos"_s, {u"pmiSubstituirdispositivo"_s});
    menu(u"pmMVX"_s, {u"pmiSubstituirMVX"_s});
}

void TMainEstrutura::SetParametros()
{
    const MenuVisibility menus = ::SetParametros(current_parametros, m_state.settings.VersaoFull);
    auto show = [this](const char *name, bool visible) {
        findChild<QAction *>(QLatin1String(name))->setVisible(visible);
    };
    show("pmiAtualizarFirmware", menus.pmiAtualizarFirmware);
    show("pmiSubstituirdispositivo", menus.pmiSubstituirdispositivo);
    show("pmiSubstituirMVX", menus.pmiSubstituirMVX);
    show("pmiAlterarIDCentral", menus.pmiAlterarIDCentral);
    show("pmiSubstituircentral", menus.pmiSubstituircentral);
}

void TMainEstrutura::oneShot(const QString &name, int interval, std::function<void()> action)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(interval);
    // Firing disables the timer before the handler runs.
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, std::move(action));
}

void TMainEstrutura::createTimers()
{
    const auto clearPending = [this] { ptodelete = nullptr; };
    oneShot(u"TimerInicioLogin"_s, 1, [this] { m_flow->goToLogin(); });
    oneShot(u"TimerAdicionaDevice"_s, 1000, [this] {
        call(rebuildDispositivos);
        call(rebuildIAVs);
    });
    oneShot(u"TimerReconhecerCentrais"_s, 1000, [this] {
        call(reconhecer_central);
        showWaitTimed(MSG_PROCURANDO_CENTRAIS, 3000);
    });
    oneShot(u"tmrReconhecerCentrais"_s, 1000, [this] { call(reconhecer_central); });
    oneShot(u"TimerReconhecerDispositivos"_s, 1000, [this] { call(rebuildDispositivos); });
    oneShot(u"TimerReconhecerCameras"_s, 1000, [this] { call(rebuildCameras); });
    oneShot(u"TimerScrollCentrais"_s, 2000, [this] { call(rebuildCentrais); });
    oneShot(u"TimerCentralProcess"_s, 300, [this, clearPending] {
        clearPending();
        closeWait();
        call(rebuildCentrais);
    });
    oneShot(u"TimerDispositivoProcess"_s, 300, [this, clearPending] {
        call(rebuildDispositivos);
        clearPending();
    });
    oneShot(u"TimerCameraProcess"_s, 50, [this, clearPending] {
        call(rebuildCameras);
        clearPending();
    });
    oneShot(u"TimerControleProcess"_s, 50, [this, clearPending] {
        call(rebuildIAVs);
        clearPending();
    });
    oneShot(u"TimerCanaisProcess"_s, 50, [this, clearPending] {
        call(rebuildCanais);
        clearPending();
    });
    oneShot(u"TimerIRsProcess"_s, 50, [this, clearPending] {
        call(rebuildIRs);
        clearPending();
    });
    oneShot(u"TimerDeletarControle"_s, 300, [this, clearPending] {
        findChild<QLabel *>(u"LabelTituloControles"_s)->setText(controlesTitle(current_iav));
        call(rebuildCanais);
        clearPending();
    });
    oneShot(u"TimerDeletarIR"_s, 300, [this, clearPending] {
        call(rebuildIRs);
        clearPending();
    });
    oneShot(u"tmrDeletarCortina"_s, 300, [this, clearPending] {
        call(rebuildCortinas);
        clearPending();
    });
    // The web page watchdog and the upload progress belong to their pages.
    for (const auto &[name, interval] :
         {std::pair{u"tmrPageLoaded"_s, 10000}, std::pair{u"tmrSincronizando"_s, 800}}) {
        auto *timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(interval);
    }
}

void TMainEstrutura::connectNavigation()
{
    const auto buttons = pgcBody->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        const QString name = button->objectName();
        if (!isFrameButton(name)) {
            // Actions that arrive with the pages' own work stay off until then.
            button->setEnabled(false);
            continue;
        }
        connect(button, &QPushButton::clicked, this, [this, name] {
            ActiveControlNil();
            m_flow->navigate(name);
        });
    }
    // Clicks on the backgrounds and the step pictures only take the focus away.
    const auto pictures = findChildren<PictureBox *>();
    for (PictureBox *picture : pictures) {
        const QString name = picture->objectName();
        if (name.startsWith(u"imgFundo"_s) || name.startsWith(u"ImageNav"_s))
            connect(picture, &PictureBox::clicked, this, &TMainEstrutura::ActiveControlNil);
    }
    connect(pgcBody, &QTabWidget::currentChanged, this, &TMainEstrutura::pageEntered);

    auto *login = findChild<PictureBox *>(u"btnLogin"_s);
    login->setEnabled(false);
    connect(login, &PictureBox::clicked, this, &TMainEstrutura::LoginClick);

    // Edit boxes keep their key releases to themselves, so the window watches them.
    const auto boxes = findChildren<QLineEdit *>();
    for (QLineEdit *box : boxes)
        box->installEventFilter(this);
    EditUsuario->setContextMenuPolicy(Qt::NoContextMenu);
    EditSenha->setContextMenuPolicy(Qt::NoContextMenu);
}

void TMainEstrutura::setLoginAction(std::function<void()> action)
{
    m_loginAction = std::move(action);
    findChild<PictureBox *>(u"btnLogin"_s)->setEnabled(bool(m_loginAction));
}

void TMainEstrutura::LoginClick()
{
    call(m_loginAction);
}

bool TMainEstrutura::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == EditUsuario || watched == EditSenha))
        return loginBoxKey(static_cast<QLineEdit *>(watched), static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::KeyRelease && qobject_cast<QLineEdit *>(watched)) {
        keyReleaseEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainEstrutura::loginBoxKey(QLineEdit *box, QKeyEvent *event)
{
    // A typed key means the remembered digest is no longer what the box holds.
    m_state.settings.bSavedUser = false;
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy))
        return true;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (box == EditUsuario) {
        if (enter && event->modifiers().testFlag(Qt::ControlModifier))
            return true; // a line feed
        if (enter) {
            EditSenha->setFocus();
            return true;
        }
        const QString text = event->text();
        return text.size() == 1 && kRefusedInUserName.contains(text.at(0));
    }
    if (enter) {
        LoginClick();
        return true;
    }
    return false;
}

void TMainEstrutura::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        QMainWindow::keyReleaseEvent(event);
        return;
    }
    m_flow->keyReleased(event->key());
}

void TMainEstrutura::openAdminCodeDialog()
{
    TfrmPassword dialog(m_services.get_usuario_id, m_state, *this, this);
    dialog.exec();
}

void TMainEstrutura::closeEvent(QCloseEvent *event)
{
    if (m_flow->FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

MessageAnswer TMainEstrutura::showMessage(const QString &text, MessageIcon icon,
                                          MessageButtons buttons, const QString &caption)
{
    const QString title =
        caption.isNull() ? (appTitle.isEmpty() ? windowTitle() : appTitle) : caption;
    if (m_services.messageBox)
        return m_services.messageBox(text, icon, buttons, title);
    QMessageBox box(boxIcon(icon), title, text, standardButtons(buttons), this);
    return answerOf(box.exec());
}

MessageAnswer TMainEstrutura::showTimedMessage(const QString &text, MessageIcon icon,
                                               MessageButtons buttons, const QString &caption,
                                               int ms)
{
    const QString title =
        caption.isNull() ? (appTitle.isEmpty() ? windowTitle() : appTitle) : caption;
    if (m_services.messageBox)
        return m_services.messageBox(text, icon, buttons, title);
    QMessageBox box(boxIcon(icon), title, text, standardButtons(buttons), this);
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
