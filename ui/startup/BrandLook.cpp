/*
 * Restyles the already built main window and its about pop-up for one of two looks chosen by the
 * sistema string: "1" runs applyCeloraLook, "0" runs applyKivoLook, and any other value leaves the
 * look untouched. Each look sets the window palette and a whole-window style sheet, then loads
 * pictures into controls found by object name. The file keys are built as prefix + "_img_" + key
 * and resolved through BrandImages. applyCommonLook sizes and colours the carousels for any
 * sistema value. setAnimatedPicture turns a file into a movie that plays only while visible when
 * it has more than one frame, and into a still picture otherwise.
 */
#include "ui/startup/BrandLook.h"

#include "app/BrandImages.h"
#include "app/Messages.h"
#include "ui/FontKivo.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/TfrmAbout.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPalette>
#include <QPushButton>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

const QString KIVO = u"KIVO"_s;
const QString CELORA = u"CELORA"_s;

// kNavImages and kNavKeys are parallel: entry i of one names the control and entry i of the other
// its picture key, and loadNavigation reads eight of each.
const char *const kNavImages[] = {"ImageNavLogin",    "ImageNavCentrais",  "ImageNavDispositivos",
                                  "ImageNavCortinas", "ImageNavControles", "ImageNavIRs",
                                  "ImageNavCameras",  "ImageNavConclusao"};
const char *const kNavKeys[] = {"menu_login",    "menu_central",   "menu_dispositivos",
                                "menu_cortinas", "menu_controles", "menu_irs",
                                "menu_cameras",  "menu_concluido"};
// Both button lists hold exactly four names, the array size loadButtonPictures takes.
const char *const kSearchButtons[] = {"btnPesquisarDispositivos", "btnPesquisarCortinas",
                                      "btnPesquisarControles", "btnPesquisarBotoesControles"};
const char *const kClearButtons[] = {"btnLimparDispositivos", "btnLimparCortinas",
                                     "btnLimparControles", "btnLimparBotoesControles"};
// The six carousels that get arrow pictures in applyKivoLook and are resized in applyCommonLook;
// PanelCarrosselIAVs is not among them.
const char *const kArrowCarousels[] = {"PanelCarrosselCentrais", "PanelCarrosselDispositivos",
                                       "PanelCarrosselCortinas", "PanelCarrosselControles",
                                       "PanelCarrosselIRs",      "PanelCarrosselCameras"};

template <class T>
T *find(QObject *root, const char *name)
{
    // findChild searches all descendants by object name and returns null when none matches.
    return root->findChild<T *>(QLatin1String(name));
}

// Loads a brand picture without checking that the file exists.
QPixmap brandPicture(BrandImages &images, const QString &section, const QString &prefix,
                     const char *key)
{
    // For example, section KIVO, prefix "kivo" and key "menu_fundo" ask BrandImages for
    // "kivo_img_menu_fundo"; a file that fails to load gives a null pixmap.
    return QPixmap(images.brandImage(section, prefix + u"_img_"_s + QLatin1String(key)));
}

void loadPicture(BrandImages &images, QObject *root, const char *control, const QString &section,
                 const QString &prefix, const char *key)
{
    // A control missing from the window is skipped.
    if (auto *picture = find<PictureBox>(root, control))
        picture->setPicture(brandPicture(images, section, prefix, key));
}

void loadButtonPictures(BrandImages &images, QObject *root, const char *const (&buttons)[4],
                        const QString &section, const QString &prefix, const char *key)
{
    // The picture is loaded once and shared by all four buttons.
    const QPixmap picture = brandPicture(images, section, prefix, key);
    for (const char *name : buttons) {
        if (auto *button = find<QPushButton>(root, name)) {
            // A null picture leaves a button's text and icon as they were; a loaded one replaces
            // the text with the icon.
            if (!picture.isNull()) {
                button->setIcon(picture);
                button->setText({});
            }
        }
    }
}

// The navigation bar: the plain bar, the bar of each step, and each step's visited tick.
void loadNavigation(BrandImages &images, QObject *root, const QString &section,
                    const QString &prefix)
{
    loadPicture(images, root, "ImageNavFundo", section, prefix, "menu_fundo");
    for (int i = 0; i < 8; ++i) {
        loadPicture(images, root, kNavImages[i], section, prefix, kNavKeys[i]);
        // Each step's visited variant follows a naming rule: control "ImageNavLogin" pairs with
        // control "ImageNavLoginVisitado" and key "menu_login_visitado".
        const QByteArray tick = QByteArray(kNavImages[i]) + "Visitado";
        const QByteArray key = QByteArray(kNavKeys[i]) + "_visitado";
        loadPicture(images, root, tick.constData(), section, prefix, key.constData());
    }
}

// The window's colours, and how its controls look on them.
void applyColours(TMainEstrutura *w, const QColor &background, const QString &styleSheet)
{
    QPalette palette = w->palette();
    // Auto-fill makes the window paint the palette's Window colour behind everything; the style
    // sheet set on the window then cascades to all its child widgets.
    palette.setColor(QPalette::Window, background);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
    w->setStyleSheet(styleSheet);
}

// Rules select widgets by object name or by the dynamic properties role and active, so a role rule
// affects only widgets that carry that property.
const QString kKivoStyle = uR"(
#pnlPrincipal, QTabWidget::pane, QTabWidget > QWidget { background: #384859; border: none; }
#pnlNavegacao { background: #2c3a48; border-top: 1px solid #4d6275; border-bottom: 1px solid #4d6275; }
QLabel { color: #8fa5b1; }
QLabel[role="title"] { color: white; font-size: 18px; font-weight: bold; }
QLabel[role="step"] { color: #8fa5b1; font-size: 11px; font-weight: bold; }
QLabel[role="error"] { color: #ff8a8b; }
#lblBtnLogin { color: white; font-weight: bold; }
#pnlLogin { background: #2f3e4d; border: 1px solid #4d6275; border-radius: 8px; }
#lblBtnLogin { background: #4a90c2; border-radius: 4px; }
#lblMarca { color: white; font-size: 34px; font-weight: bold; letter-spacing: 2px; }
#lblMarcaSub { color: #8fa5b1; font-size: 12px; }
QLabel[role="step"][active="true"] { color: white; border-bottom: 3px solid #4a90c2; }
TVexAdvScrollBox, TVexAdvScrollBox QWidget#qt_scrollarea_viewport { background: #263441; border: none; border-radius: 6px; }
QPushButton { background: #263441; color: white; border: 1px solid #4d6275; border-radius: 4px; padding: 2px 8px; font-weight: bold; font-size: 11px; }
QPushButton:hover { background: #31475a; }
QPushButton:disabled { color: #6f8191; border-color: #3c4d5e; }
QPushButton:focus { border: 2px solid #4a90c2; }
QLineEdit:focus { border: 1px solid #4a90c2; }
QLineEdit { background: #263441; color: white; border: 1px solid #4d6275; border-radius: 3px; padding: 2px 6px; }
QFrame#pnlConfiguracao, QFrame#pnlAtualizacaoInformacoes { background: #2f3e4d; border: 1px solid #4d6275; border-radius: 6px; }
QMessageBox { background: #2f3e4d; }
QMessageBox QLabel { color: white; }
QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
QMessageBox QPushButton { min-width: 70px; padding: 5px 12px; }
)"_s;

// Same selectors as kKivoStyle with its own colours, plus a rule for the two login labels, which
// applyKivoLook instead styles on the labels directly.
const QString kCeloraStyle = uR"(
#pnlPrincipal, QTabWidget::pane, QTabWidget > QWidget { background: black; border: none; }
#pnlNavegacao { background: #111111; border-top: 1px solid #333333; border-bottom: 1px solid #333333; }
QLabel { color: #d8d8d8; }
QLabel[role="title"] { color: white; font-size: 18px; font-weight: bold; letter-spacing: 1px; }
QLabel[role="step"] { color: #bfbfbf; font-size: 11px; font-weight: bold; }
QLabel[role="error"] { color: #ff6b6b; }
#lblBtnLogin { color: black; font-weight: bold; }
#lblLoginNome, #lblLoginSenha { color: #5f6b75; }
#pnlLogin { background: #161616; border: 1px solid #3a3a3a; border-radius: 8px; }
#lblBtnLogin { background: #e6e6e6; border-radius: 4px; }
#lblMarca { color: white; font-size: 34px; font-weight: bold; letter-spacing: 6px; }
#lblMarcaSub { color: #bfbfbf; font-size: 12px; }
QLabel[role="step"][active="true"] { color: white; border-bottom: 3px solid white; }
TVexAdvScrollBox, TVexAdvScrollBox QWidget#qt_scrollarea_viewport { background: white; border: none; border-radius: 6px; }
QPushButton { background: #1c1c1c; color: white; border: 1px solid #5a5a5a; border-radius: 4px; padding: 2px 8px; font-weight: bold; font-size: 11px; }
QPushButton:hover { background: #2a2a2a; }
QPushButton:disabled { color: #6a6a6a; border-color: #333333; }
QPushButton:focus { border: 2px solid #00a39a; }
QLineEdit:focus { border: 1px solid #00a39a; }
QLineEdit { background: #202020; color: white; border: 1px solid #5a5a5a; border-radius: 3px; padding: 2px 6px; }
QFrame#pnlConfiguracao, QFrame#pnlAtualizacaoInformacoes { background: #161616; border: 1px solid #3a3a3a; border-radius: 6px; }
QMessageBox { background: #161616; }
QMessageBox QLabel { color: white; }
QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
QMessageBox QPushButton { min-width: 70px; padding: 5px 12px; }
)"_s;

// Shifts by dx, dy and grows by dw, dh: a 200 x 25 box at (10, 50) moved by (30, 12, -60, -5) ends
// up 140 x 20 at (40, 62).
void moveBy(QWidget *widget, int dx, int dy, int dw = 0, int dh = 0)
{
    const QRect g = widget->geometry();
    widget->setGeometry(g.x() + dx, g.y() + dy, g.width() + dw, g.height() + dh);
}

// A label right above its box, on the box's left edge, with a small gap.
void placeAbove(QLabel *label, const QWidget *box)
{
    constexpr int kGap = 2;
    // With a box at y 62 and a 16 px label, the label's top lands at 62 - 16 - 2 = 44.
    label->move(box->x(), box->y() - label->height() - kGap);
}

// Without a logo picture the banner shows the brand's name in text.
void showWordmark(TMainEstrutura *w, const QString &name, const QString &tagline)
{
    // Reads the logo after the look has loaded it, which is why both looks call this last; a logo
    // that failed to load shows the text labels instead.
    const bool noLogo = find<PictureBox>(w, "ImageLogoKivo")->picture().isNull();
    if (auto *mark = find<QLabel>(w, "lblMarca")) {
        mark->setText(name);
        mark->setVisible(noLogo);
    }
    if (auto *sub = find<QLabel>(w, "lblMarcaSub")) {
        sub->setText(tagline);
        sub->setVisible(noLogo);
    }
}

void applyCeloraLook(BrandImages &images, TMainEstrutura *w, TfrmAbout *about)
{
    // The prefix that starts every picture key of this look, e.g. "celo_img_logo_sistema".
    const QString p = u"celo"_s;
    applyColours(w, Qt::black, kCeloraStyle);
    w->setWindowTitle(celoraProductTitle());
    auto *ventrix = find<PictureBox>(w, "ImageLogoVentrix");
    // ImageLogoVentrix is hidden in this look; applyKivoLook shows it again.
    ventrix->hide();
    ventrix->setCenter(true);
    auto *logo = find<PictureBox>(w, "ImageLogoKivo");
    loadPicture(images, w, "ImageLogoKivo", CELORA, p, "logo_sistema");
    // The logo stays uncentred here, while applyKivoLook centres it.
    logo->setCenter(false);
    loadPicture(images, w, "ImageTop", CELORA, p, "top_sistema");
    loadPicture(images, w, "btnLogin", CELORA, p, "botao_login");
    loadPicture(images, w, "ImageLogin", CELORA, p, "fundo_login");
    loadNavigation(images, w, CELORA, p);
    loadButtonPictures(images, w, kSearchButtons, CELORA, p, "botao_pesquisar");
    loadButtonPictures(images, w, kClearButtons, CELORA, p, "botao_deletar");
    // The about animation becomes a movie or a still picture, depending on how many frames the
    // file has.
    setAnimatedPicture(about->imgAnimacao, images.brandImage(CELORA, p + u"_img_animacao"_s));
    showWordmark(w, u"CELORA"_s, u"Smart Living by Orvin"_s);
}

void applyKivoLook(BrandImages &images, TMainEstrutura *w, TfrmAbout *about)
{
    const QString p = u"kivo"_s;
    // The window background is the same colour as the #pnlPrincipal panels in kKivoStyle.
    applyColours(w, QColor(0x38, 0x48, 0x59), kKivoStyle);
    w->setWindowTitle(u"Kivo - Software de Configuração"_s);
    auto *logo = find<PictureBox>(w, "ImageLogoKivo");
    loadPicture(images, w, "ImageLogoKivo", KIVO, p, "logo_sistema");
    logo->setCenter(true);
    loadPicture(images, w, "ImageTop", KIVO, p, "top_sistema");
    // The four strips listed here take the "carrossel_padrao_pq" background; Cortinas and IRs take
    // "carrossel_padrao_gr".
    for (const char *strip : {"PanelCarrosselCentrais", "PanelCarrosselDispositivos",
                              "PanelCarrosselControles", "PanelCarrosselCameras"})
        find<TPanelCarrossel>(w, strip)->setImagemDeFundo(
            brandPicture(images, KIVO, p, "carrossel_padrao_pq"));
    for (const char *strip : {"PanelCarrosselCortinas", "PanelCarrosselIRs"})
        find<TPanelCarrossel>(w, strip)->setImagemDeFundo(
            brandPicture(images, KIVO, p, "carrossel_padrao_gr"));

    // Set on each label, this font and colour override the window sheet's QLabel rule for the two
    // login captions.
    for (const char *name : {"lblLoginNome", "lblLoginSenha"}) {
        auto *label = find<QLabel>(w, name);
        QFont font = label->font();
        font.setPointSize(9);
        label->setFont(font);
        label->setStyleSheet(u"color: #8fa5b1;"_s);
    }

    for (const char *name : kArrowCarousels) {
        auto *strip = find<TPanelCarrossel>(w, name);
        strip->setSetaEsquerda(brandPicture(images, KIVO, p, "botao_left_carrossel"));
        strip->setSetaDireita(brandPicture(images, KIVO, p, "botao_right_carrossel"));
    }
    auto *ventrix = find<PictureBox>(w, "ImageLogoVentrix");
    ventrix->show();
    ventrix->setCenter(true);

    auto *login = find<PictureBox>(w, "btnLogin");
    login->setPicture(brandPicture(images, KIVO, p, "botao_login"));
    // The login picture is fixed at x 42 and 224 x 26, keeping its y; its caption label is resized
    // to cover the whole picture so the text sits on it.
    login->setGeometry(42, login->y(), 224, 26);
    if (auto *caption = login->findChild<QLabel *>(u"lblBtnLogin"_s))
        caption->setGeometry(login->rect());
    loadPicture(images, w, "ImageLogin", KIVO, p, "fundo_login");
    loadNavigation(images, w, KIVO, p);

    for (const char *name : {"EditUsuario", "EditSenha"}) {
        auto *box = find<QLineEdit>(w, name);
        box->setStyleSheet(u"background: #263441; color: white;"_s);
    }
    // Both boxes move 30 px right and lose 60 px of width, staying centred on the same span, and
    // each loses 5 px of height; the user box moves down 12 and the password box up 12, so they
    // end 24 px closer together.
    moveBy(find<QLineEdit>(w, "EditUsuario"), 30, 12, -60, -5);
    moveBy(find<QLineEdit>(w, "EditSenha"), 30, -12, -60, -5);
    // The labels follow their boxes, so that they stay right above them.
    placeAbove(find<QLabel>(w, "lblLoginNome"), find<QLineEdit>(w, "EditUsuario"));
    placeAbove(find<QLabel>(w, "lblLoginSenha"), find<QLineEdit>(w, "EditSenha"));
    loadButtonPictures(images, w, kSearchButtons, KIVO, p, "botao_pesquisar");
    loadButtonPictures(images, w, kClearButtons, KIVO, p, "botao_deletar");

    // The wait pop-up shows only its banner picture: its own background is see-through.
    const QPixmap banner = brandPicture(images, KIVO, p, "banner_fundo_popup");
    about->imgFundo->setPicture(banner);
    about->imgFundo->setStretch(true);
    about->imgFundo->setCenter(true);
    // Translucency is turned on only when the banner loaded, so a missing banner leaves the pop-up
    // with its normal background.
    if (!banner.isNull()) {
        about->setAttribute(Qt::WA_TranslucentBackground);
        about->setStyleSheet(u"TfrmAbout { background: transparent; border: none; }"_s);
    }
    // The pop-up's other picture is hidden in this look, and its text gets the applyFontKivo font.
    about->Image1->hide();
    applyFontKivo(about->Text1);
    setAnimatedPicture(about->imgAnimacao, images.brandImage(KIVO, p + u"_img_animacao"_s));

    auto *sent = find<PictureBox>(w, "ImageEnvioConclusao");
    // The conclusion page's sending picture gets its own animation, centred in its box.
    setAnimatedPicture(sent, images.brandImage(KIVO, p + u"_img_animacao_envio_3"_s));
    sent->setCenter(true);
    showWordmark(w, u"kivo"_s, u"Software de Configuração"_s);
}

} // namespace

// Also used by applyCeloraLook for the window title.
QString celoraProductTitle()
{
    return u"Celora - Smart Living by Orvin"_s;
}

namespace {

// Starts its movie when the picture it is drawn in is shown, and stops it when hidden.
class MovieWhileShown : public QObject
{
public:
    // Parented to its movie, the filter is deleted along with it, and Qt stops delivering events
    // to a deleted filter, so replacing a picture's movie also removes the old filter.
    explicit MovieWhileShown(QMovie *movie) : QObject(movie), m_movie(movie) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_movie->start();
        else if (event->type() == QEvent::Hide)
            m_movie->stop();
        // Passing the event on unfiltered keeps the picture's own show and hide handling.
        return QObject::eventFilter(watched, event);
    }

private:
    QMovie *m_movie;
};

} // namespace

void setAnimatedPicture(PictureBox *target, const QString &file)
{
    // Any earlier movie on the target is deleted first, taking its show/hide filter with it, so
    // repeated calls leave one movie per picture.
    if (auto *old = target->findChild<QMovie *>())
        delete old;
    auto *movie = new QMovie(file, {}, target);
    // Invalid files and images with a frame count of 1 or less become a still picture, which is a
    // null pixmap when the file does not load.
    if (!movie->isValid() || movie->frameCount() <= 1) {
        delete movie;
        target->setPicture(QPixmap(file));
        return;
    }
    // Each new frame replaces the picture, so the PictureBox draws the animation with its own
    // centring and scaling.
    QObject::connect(movie, &QMovie::frameChanged, target,
                     [target, movie] { target->setPicture(movie->currentPixmap()); });
    // The animation runs only while it can be seen: a hidden one would decode its frames
    // for nothing, all the time the program runs.
    target->installEventFilter(new MovieWhileShown(movie));
    // A visible target starts playing at once; a hidden one only jumps to frame 0, which sets its
    // first picture through frameChanged, and the filter starts the movie on the next Show event.
    if (target->isVisible())
        movie->start();
    else
        movie->jumpToFrame(0);
}

void applyBrandLook(const QString &sistema, BrandImages &images, TMainEstrutura *window,
                    TfrmAbout *about)
{
    // Only "1" and "0" select a look; any other value keeps the window as built.
    if (sistema == u"1"_s)
        applyCeloraLook(images, window, about);
    else if (sistema == u"0"_s)
        applyKivoLook(images, window, about);
}

void applyCommonLook(const QString &sistema, TMainEstrutura *window, TfrmAbout *about)
{
    for (const char *name : kArrowCarousels) {
        auto *strip = find<TPanelCarrossel>(window, name);
        // Every arrow carousel gets the same 697 px width and keeps its height; SetColor receives
        // the sistema string as given.
        strip->resize(697, strip->height());
        strip->SetColor(sistema);
    }
    // The IAV carousel is coloured but keeps its size.
    find<TPanelCarrossel>(window, "PanelCarrosselIAVs")->SetColor(sistema);
    about->imgAnimacao->setCenter(true);
}
