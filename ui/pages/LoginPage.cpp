#include "ui/pages/LoginPage.h"

#include "app/ProgramFolder.h"
#include "app/RememberedLogin.h"
#include "app/RunState.h"
#include "pages/frame/MainPages.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/PageBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

void buildLoginSheet(QWidget *p)
{
    background(p, u"imgFundoLogin"_s);
    // The login box: its picture, the two boxes with their labels and the button.
    auto *box = named(new QWidget(p), u"pnlLogin"_s);
    // The boxes sit below the picture's heading, which takes its top 100 pixels; the box
    // ends 20 pixels below the button, clear of the picture's rounded bottom edge.
    box->setGeometry((kWidth - 320) / 2, 50, 320, 276);
    picture(box, u"ImageLogin"_s, 0, 0, 320, 276)->setStretch(true);
    // Each label stands right above its box, on the box's left edge, with a small gap.
    // The boxes are far enough apart for the Kivo look, which draws them closer.
    label(box, u"lblLoginNome"_s, u"Nome de usuário"_s, 30, 100, 260, 16);
    edit(box, u"EditUsuario"_s, 30, 118);
    label(box, u"lblLoginSenha"_s, u"Senha"_s, 30, 168, 260, 16);
    edit(box, u"EditSenha"_s, 30, 186)->setEchoMode(QLineEdit::Password);
    auto *remember = named(new QCheckBox(box), u"chkLembrarUsuario"_s);
    remember->setGeometry(30, 184, 20, 20);
    remember->hide();
    label(box, u"lblLembrarSenha"_s, u"Lembrar-me"_s, 54, 182, 200)->hide();
    auto *login = picture(box, u"btnLogin"_s, 30, 220, 260, 36);
    login->setStretch(true);
    login->setCursor(Qt::PointingHandCursor);
    login->setKeyboardButton(true);
    auto *caption = label(login, u"lblBtnLogin"_s, u"LOGIN"_s, 0, 0, 260, 36);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The refusal of a login shows under the box.
    auto *valida = label(p, u"lblValidaLogin"_s, {}, box->x(), box->geometry().bottom() + 8, 320);
    valida->setAlignment(Qt::AlignCenter);
    valida->setProperty("role", u"error"_s);

    buttonRow(p,
              {{u"btnLoginCadastrese"_s, u"CADASTRE-SE"_s},
               {u"btnLoginRecuperarSenha"_s, u"RECUPERAR SENHA"_s},
               {u"btnLoginAtualizarCadastro"_s, u"ATUALIZAR CADASTRO"_s}},
              {400, 170, 30, 15});
    auto *servers = named(new QComboBox(p), u"cbbServidor"_s);
    servers->addItems({u"BR"_s, u"CN"_s, u"SG"_s});
    servers->setCurrentIndex(0);
    servers->setGeometry(kWidth - 100, 520, 80, 26);
    servers->hide();
    label(p, u"lblWindowsXP"_s, {}, 20, 530, 600)->hide();
}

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
    buildLoginSheet(window.pgcBody->widget(MainPages::TabSheetLogin));
    LoginServices services;
    services.HTTPRIO1 = &HTTPRIO1;
    services.ui = &window;
    services.trace = std::move(trace);
    services.programFolder = programFolder();
    services.software_type = state.settings.sistema;
    services.language = state.settings.lang;
    services.cloudConnections = state.settings.cloud_connections;

    m_login = std::make_unique<AccountLogin>(services, *this, session);

    connect(window.findChild<PictureBox *>(u"btnLogin"_s), &PictureBox::clicked, this,
            &LoginPage::LoginClick);
    for (const QString &name : {u"EditUsuario"_s, u"EditSenha"_s}) {
        auto *box = window.findChild<QLineEdit *>(name);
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
    m_state.savedUserInUse = false;
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy))
        return true;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (box == m_window.findChild<QLineEdit *>(u"EditUsuario"_s)) {
        if (enter && event->modifiers().testFlag(Qt::ControlModifier))
            return true; // a line feed
        if (enter) {
            m_window.findChild<QLineEdit *>(u"EditSenha"_s)->setFocus();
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
    return m_window.findChild<QLineEdit *>(u"EditUsuario"_s)->text();
}

QString LoginPage::passwordText() const
{
    return m_window.findChild<QLineEdit *>(u"EditSenha"_s)->text();
}

bool LoginPage::savedUserInUse() const
{
    return m_state.savedUserInUse;
}

bool LoginPage::rememberLogin() const
{
    return m_window.findChild<QCheckBox *>(u"chkLembrarUsuario"_s)->isChecked();
}

void LoginPage::storeRememberedLogin(bool remember, const QString &user, const QString &digest)
{
    // A program folder that cannot be written only loses the remembered login.
    saveRememberedLogin(remember, user, digest);
    m_state.settings = withRememberedLogin(m_state.settings, readRememberedLogin());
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
