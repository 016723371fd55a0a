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
    : QObject(&window), m_window(window), m_state(state)
{
    LoginServices services;
    services.HTTPRIO1 = &HTTPRIO1;
    services.ui = &window;
    services.trace = std::move(trace);
    services.programFolder = programFolder();
    services.software_type = state.settings.sistema;
    services.language = state.settings.lang;

    TMainEstrutura *w = &window;
    LoginHooks hooks;
    hooks.userNameText = [w] { return w->EditUsuario->text(); };
    hooks.passwordText = [w] { return w->EditSenha->text(); };
    hooks.savedUserInUse = [&state] { return state.settings.bSavedUser; };
    hooks.rememberLogin = [w] {
        return w->findChild<QCheckBox *>(u"chkLembrarUsuario"_s)->isChecked();
    };
    hooks.storeRememberedLogin = [](bool remember, const QString &user, const QString &digest) {
        // A program folder that cannot be written only loses the remembered login.
        saveRememberedLogin(remember, user, digest);
    };
    hooks.ActiveControlNil = [w] { w->ActiveControlNil(); };
    hooks.SetParametros = [&centrais](const TParametros &) { centrais.applySettings(); };
    hooks.setValidaLogin = [w](const QString &text) {
        w->findChild<QLabel *>(u"lblValidaLogin"_s)->setText(text);
    };
    hooks.pictureListsChanged = [w](const LoginPictureLists &lists) {
        fillPictureList(w->imageList, lists.imageList);
        fillPictureList(w->imageListCortina, lists.imageListCortina);
        fillPictureList(w->imageListOnOff, lists.imageListOnOff);
        fillPictureList(w->imageListDimmer, lists.imageListDimmer);
    };
    hooks.goToCentral = [w] { w->goToPage(MainPages::TabSheetCentrais); };
    hooks.makeScrollBoxCentrais = [&centrais] { centrais.makeScrollBoxCentrais(); };
    hooks.startCentralSearch = [w] {
        w->findChild<QTimer *>(u"TimerReconhecerCentrais"_s)->start();
    };
    m_login = std::make_unique<AccountLogin>(services, hooks, session);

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
