#include "ui/pages/LoginPage.h"

#include "app/ProgramFolder.h"
#include "app/RememberedLogin.h"
#include "app/RunState.h"
#include "pages/frame/MainPages.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/CentraisPage.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Characters the user-name box refuses.
const QString kRefusedInUserName = u" !#$%¨&*()+=§¬¢¹²³£´çÇ,;:<>~^?/|[]{}º ª°@'`\n"_s;

void fillPictureList(TImageListIcon &list, const QList<LoginPictureItem> &items)
{
    list.clear();
    for (const LoginPictureItem &item : items) {
        TImageItem picture;
        picture.id = item.ID;
        picture.imageindex = item.ImageIndex;
        picture.name = item.Name;
        picture.arquivo = item.Arquivo;
        picture.animated = item.Animated;
        if (!item.pictureFile.isEmpty())
            picture.pngimage.load(item.pictureFile);
        list.append(picture);
    }
}

} // namespace

LoginPage::LoginPage(TMainEstrutura &window, RunState &state, Session &session,
                     SoapClient &HTTPRIO1, CentraisPage &centrais, TraceFunction trace)
    : QObject(&window), m_window(window), m_state(state), m_centrais(centrais)
{
    LoginServices services;
    services.HTTPRIO1 = &HTTPRIO1;
    services.ui = &window;
    services.trace = std::move(trace);
    services.programFolder = programFolder();
    services.software_type = state.settings.sistema;
    services.language = state.settings.lang;

    m_login = std::make_unique<AccountLogin>(services, *this, session);

    connect(window.findChild<PictureBox *>(u"btnLogin"_s), &PictureBox::clicked, this,
            &LoginPage::LoginClick);
    for (QLineEdit *box : {window.EditUsuario, window.EditSenha}) {
        box->installEventFilter(this);
        box->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

LoginPage::~LoginPage() = default;

void LoginPage::LoginClick()
{
    m_login->LoginClick();
}

bool LoginPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return loginBoxKey(static_cast<QLineEdit *>(watched), static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool LoginPage::loginBoxKey(QLineEdit *box, QKeyEvent *event)
{
    // A typed key means the remembered digest is no longer what the box holds.
    m_state.settings.bSavedUser = false;
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy))
        return true;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (box == m_window.EditUsuario) {
        if (enter && event->modifiers().testFlag(Qt::ControlModifier))
            return true; // a line feed
        if (enter) {
            m_window.EditSenha->setFocus();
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

QString LoginPage::userNameText() const
{
    return m_window.EditUsuario->text();
}

QString LoginPage::passwordText() const
{
    return m_window.EditSenha->text();
}

bool LoginPage::savedUserInUse() const
{
    return m_state.settings.bSavedUser;
}

bool LoginPage::rememberLogin() const
{
    return m_window.findChild<QCheckBox *>(u"chkLembrarUsuario"_s)->isChecked();
}

void LoginPage::storeRememberedLogin(bool remember, const QString &user, const QString &digest)
{
    // A program folder that cannot be written only loses the remembered login.
    saveRememberedLogin(remember, user, digest);
}

void LoginPage::ActiveControlNil()
{
    m_window.ActiveControlNil();
}

void LoginPage::SetParametros(const TParametros &)
{
    m_centrais.applySettings();
}

void LoginPage::setValidaLogin(const QString &text)
{
    m_window.findChild<QLabel *>(u"lblValidaLogin"_s)->setText(text);
}

void LoginPage::pictureListsChanged(const LoginPictureLists &lists)
{
    fillPictureList(m_window.imageList, lists.imageList);
    fillPictureList(m_window.imageListCortina, lists.imageListCortina);
    fillPictureList(m_window.imageListOnOff, lists.imageListOnOff);
    fillPictureList(m_window.imageListDimmer, lists.imageListDimmer);
}

void LoginPage::goToCentral()
{
    m_window.goToPage(MainPages::TabSheetCentrais);
}

void LoginPage::makeScrollBoxCentrais()
{
    m_centrais.makeScrollBoxCentrais();
}

void LoginPage::startCentralSearch()
{
    m_window.findChild<QTimer *>(u"TimerReconhecerCentrais"_s)->start();
}
