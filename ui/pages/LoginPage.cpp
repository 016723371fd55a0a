/*
 * Builds the login sheet and binds it to an AccountLogin workflow, with the page itself as the
 * workflow's LoginView. The constructor builds the controls, packs the run settings into the
 * workflow's services and connects the login button and the session's change signals. An event
 * filter on the two boxes applies the key rules before the boxes see the keys. The workflow calls
 * back through the LoginView methods to read the boxes, store the remembered login, show a
 * refusal, refill the shared picture lists and move on, where several methods only emit session
 * signals for other pages to act on. RunState is shared: a typed key clears savedUserInUse, and
 * parametersChanged re-reads VersaoFull.
 */
#include "ui/pages/LoginPage.h"

#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/RememberedLogin.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "ui/BrandLook.h"
#include "ui/PictureLists.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/PageHost.h"
#include "ui/pages/PageBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// Shifts the widget and grows or shrinks it by the given amounts. For example, a box at x 30 and
// 260 wide, moved by (30, 12, -60, -5), ends at x 60 and 200 wide, so it keeps the same horizontal
// centre, 160.
void moveBy(QWidget *widget, int dx, int dy, int dw, int dh)
{
    const QRect g = widget->geometry();
    widget->setGeometry(g.x() + dx, g.y() + dy, g.width() + dw, g.height() + dh);
}

// A label right above its box, on the box's left edge, with a small gap.
void placeAbove(QLabel *label, const QWidget *box)
{
    constexpr int kGap = 2;
    // The label's own height is subtracted so that its bottom, not its top, ends kGap above the
    // box: a 16-pixel label over a box at y 118 lands at y 100.
    label->move(box->x(), box->y() - label->height() - kGap);
}

// The Kivo look draws the boxes closer and narrower, their labels smaller.
void applyKivoLoginLook(QLabel *userLabel, QLineEdit *user, QLabel *passwordLabel,
                        QLineEdit *password)
{
    for (QLabel *label : {userLabel, passwordLabel}) {
        QFont font = label->font();
        font.setPointSize(9);
        label->setFont(font);
        label->setStyleSheet(u"color: #8fa5b1;"_s);
    }
    for (QLineEdit *box : {user, password})
        box->setStyleSheet(u"background: #263441; color: white;"_s);
    // The user box moves down 12 and the password box up 12, so the two boxes come 24 pixels
    // closer; their labels have to be placed again afterwards.
    moveBy(user, 30, 12, -60, -5);
    moveBy(password, 30, -12, -60, -5);
    // The labels follow their boxes, so that they stay right above them.
    placeAbove(userLabel, user);
    placeAbove(passwordLabel, password);
}

// Creates every control of the page on p and returns only those the page uses itself; the others
// stay reachable by their object names. Brand pictures replace the box and button pictures only
// when the look has a brand, and the Kivo look then narrows the button and moves the boxes.
LoginSheet buildLoginSheet(QWidget *p, const BrandLook &look)
{
    LoginSheet built;
    background(p, u"imgFundoLogin"_s);
    // The login box: its picture, the two boxes with their labels and the button.
    auto *box = named(new QWidget(p), u"pnlLogin"_s);
    // The boxes sit below the picture's heading, which takes its top 100 pixels; the box
    // ends 20 pixels below the button, clear of the picture's rounded bottom edge.
    box->setGeometry((kWidth - 320) / 2, 50, 320, 276);
    auto *boxPicture = picture(box, u"ImageLogin"_s, 0, 0, 320, 276);
    boxPicture->setStretch(true);
    // Each label stands right above its box, on the box's left edge, with a small gap.
    // The boxes are far enough apart for the Kivo look, which draws them closer.
    QLabel *userLabel = label(box, u"lblLoginNome"_s, LB_NOME_LOGIN, 30, 100, 260, 16);
    // With the default 28-pixel height, the user box spans 118 to 146 under its label at 100 (100
    // + 16 + 2), and the password pair repeats the pattern 68 pixels lower.
    built.userName = edit(box, u"EditUsuario"_s, 30, 118);
    QLabel *passwordLabel = label(box, u"lblLoginSenha"_s, LB_SENHA_LOGIN, 30, 168, 260, 16);
    built.password = edit(box, u"EditSenha"_s, 30, 186);
    built.password->setEchoMode(QLineEdit::Password);
    auto *remember = named(new QCheckBox(box), u"chkLembrarUsuario"_s);
    built.remember = remember;
    // The check box and its caption are hidden, but rememberLogin still reads the box's checked
    // state, which code outside the page can set through rememberBox.
    remember->setGeometry(30, 184, 20, 20);
    remember->hide();
    label(box, u"lblLembrarSenha"_s, LB_LEMBRAR_ME, 54, 182, 200)->hide();
    auto *login = picture(box, u"btnLogin"_s, 30, 220, 260, 36);
    login->setStretch(true);
    login->setCursor(Qt::PointingHandCursor);
    login->setKeyboardButton(true);
    built.login = login;
    // The caption is a child of the button picture and covers it; being transparent to the mouse,
    // it lets clicks fall through to the picture so that its clicked signal still fires.
    auto *caption = label(login, u"lblBtnLogin"_s, u"LOGIN"_s, 0, 0, 260, 36);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (look.hasBrand()) {
        login->setPicture(look.picture(u"botao_login"_s));
        boxPicture->setPicture(look.picture(u"fundo_login"_s));
    }
    if (look.isKivo()) {
        login->setGeometry(42, login->y(), 224, 26);
        // The caption does not follow its parent's size by itself, so it is set to the narrowed
        // button's rect.
        caption->setGeometry(login->rect());
        applyKivoLoginLook(userLabel, built.userName, passwordLabel, built.password);
    }
    // The refusal of a login shows under the box.
    auto *valida = label(p, u"lblValidaLogin"_s, {}, box->x(), box->geometry().bottom() + 8, 320);
    valida->setAlignment(Qt::AlignCenter);
    valida->setProperty("role", u"error"_s);
    built.refusal = valida;

    // The RowPlace values are y 400, minimum width 170, height 30 and gap 15; the returned buttons
    // follow the order given, which the three indices below depend on.
    const auto buttons = buttonRow(p,
                                   {{u"btnLoginCadastrese"_s, BT_CADASTRE_SE},
                                    {u"btnLoginRecuperarSenha"_s, BT_REC_SENHA},
                                    {u"btnLoginAtualizarCadastro"_s, BT_ATU_CADASTRO}},
                                   {400, 170, 30, 15});
    built.signUp = buttons[0];
    built.recovery = buttons[1];
    built.update = buttons[2];
    auto *servers = named(new QComboBox(p), u"cbbServidor"_s);
    servers->addItems({u"BR"_s, u"CN"_s, u"SG"_s});
    servers->setCurrentIndex(0);
    servers->setGeometry(kWidth - 100, 520, 80, 26);
    servers->hide();
    built.servers = servers;
    label(p, u"lblWindowsXP"_s, {}, 20, 530, 600)->hide();
    return built;
}

// Characters the user-name box refuses.
const QString kRefusedInUserName = u" !#$%¨&*()+=§¬¢¹²³£´çÇ,;:<>~^?/|[]{}º ª°@'`\n"_s;

// The list is cleared first, so a repeated login replaces the pictures instead of adding to them.
// An item without a picture file keeps its pngimage as constructed.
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

// The host's widget is the QObject parent, so Qt deletes the page with it. The sheet is built
// before m_navigation, which takes its buttons, and trace is moved into the services, so the
// parameter is empty afterwards.
LoginPage::LoginPage(QWidget &sheet, PageHost &host, UserInteraction &ui, RunState &state,
                     Session &session, SoapClient &HTTPRIO1, TraceFunction trace,
                     PictureLists &pictures, const BrandLook &look)
    : QObject(&host.widget()), m_host(host), m_state(state), m_session(session),
      m_pictures(pictures)
{
    m_sheet = buildLoginSheet(&sheet, look);
    m_navigation = {{m_sheet.signUp, NavigationAction::ShowCadastro},
                    {m_sheet.update, NavigationAction::ShowAtualizacao}};
    const LoginServices services{.HTTPRIO1 = HTTPRIO1,
                                 .ui = ui,
                                 .trace = std::move(trace),
                                 .programFolder = programFolder(),
                                 .software_type = state.settings.sistema,
                                 .language = state.settings.lang,
                                 .cloudConnections = state.settings.cloud_connections};

    m_login = std::make_unique<AccountLogin>(services, *this, session);

    connect(m_sheet.login, &PictureBox::clicked, this, &LoginPage::LoginClick);
    // "CADASTRE-SE" is offered in full mode only, which the administrator code switches.
    connect(&session.changes, &SessionChanges::loginUserChosen, m_sheet.userName,
            &QLineEdit::setText);
    // A user and password chosen elsewhere in the session are written straight into the boxes.
    connect(&session.changes, &SessionChanges::loginPasswordChosen, m_sheet.password,
            &QLineEdit::setText);
    connect(&session.changes, &SessionChanges::parametersChanged, this,
            [this] { m_sheet.signUp->setVisible(m_state.VersaoFull); });
    // The filter sends every key press in either box through loginBoxKey; with the context menu
    // off as well, neither box can be pasted into or copied from with the mouse or the keys.
    for (QLineEdit *box : {m_sheet.userName, m_sheet.password}) {
        box->installEventFilter(this);
        box->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

LoginPage::~LoginPage() = default;

void LoginPage::LoginClick()
{
    m_login->LoginClick();
}

// The filter is installed only on the two boxes, so watched is always one of the QLineEdits;
// returning true keeps the key from the box.
bool LoginPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return loginBoxKey(static_cast<QLineEdit *>(watched), static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

// Returns true to swallow the key. Any key press, even a refused one, clears savedUserInUse. In
// the user-name box, Ctrl+Enter is swallowed, Enter moves the focus to the password box, and a key
// whose text is one refused character is dropped: "@" is refused, "a" passes. In the password box,
// Enter logs in and every other key passes.
bool LoginPage::loginBoxKey(QLineEdit *box, QKeyEvent *event)
{
    // A typed key means the remembered digest is no longer what the box holds.
    m_state.savedUserInUse = false;
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy))
        return true;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (box == m_sheet.userName) {
        if (enter && event->modifiers().testFlag(Qt::ControlModifier))
            return true; // a line feed
        if (enter) {
            m_sheet.password->setFocus();
            return true;
        }
        const QString text = event->text();
        // Keys without text, such as the arrows or Backspace, have an empty text and always pass.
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
    return m_sheet.userName->text();
}

QString LoginPage::passwordText() const
{
    return m_sheet.password->text();
}

bool LoginPage::savedUserInUse() const
{
    return m_state.savedUserInUse;
}

bool LoginPage::rememberLogin() const
{
    return m_sheet.remember->isChecked();
}

void LoginPage::storeRememberedLogin(bool remember, const QString &user, const QString &digest)
{
    // A program folder that cannot be written only loses the remembered login.
    saveRememberedLogin(remember, user, digest);
    // The settings are rebuilt from what readRememberedLogin returns, not from the arguments.
    m_state.settings = withRememberedLogin(m_state.settings, readRememberedLogin());
}

void LoginPage::ActiveControlNil()
{
    m_host.clearFocus();
}

// The parameters themselves are not used; the signal's connection in the constructor shows or
// hides "CADASTRE-SE" from VersaoFull.
void LoginPage::SetParametros(const TParametros &)
{
    emit m_session.changes.parametersChanged();
}

void LoginPage::setValidaLogin(const QString &text)
{
    m_sheet.refusal->setText(text);
}

void LoginPage::pictureListsChanged(const LoginPictureLists &lists)
{
    fillPictureList(m_pictures.imageList, lists.imageList);
    fillPictureList(m_pictures.imageListCortina, lists.imageListCortina);
    fillPictureList(m_pictures.imageListOnOff, lists.imageListOnOff);
    fillPictureList(m_pictures.imageListDimmer, lists.imageListDimmer);
}

void LoginPage::goToCentral()
{
    m_host.showPage(MainPages::TabSheetCentrais);
}

void LoginPage::makeScrollBoxCentrais()
{
    emit m_session.changes.centralsChanged();
}

void LoginPage::startCentralSearch()
{
    emit m_session.changes.loginFinished();
}

// VersaoFull may have changed while the page was away, so the button's visibility is set again on
// each entry.
void LoginPage::entered()
{
    m_sheet.signUp->setVisible(m_state.VersaoFull);
    m_sheet.userName->setFocus();
}
