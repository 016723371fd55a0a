/*
 * Gives the program window its brand look, chosen by the software type string: "0" is Kivo and "1"
 * is Celora. The constructor asks BrandImages for one picture file per key, in a fixed order per
 * brand, and keeps a key-to-path map. file and picture read that map. The dress methods then apply
 * the brand's palette, style sheet, title, strip pictures and search button icons to given
 * widgets. setAnimatedPicture plays a multi-frame file in a PictureBox, but only while the box is
 * shown.
 */
#include "ui/BrandLook.h"

#include "app/BrandImages.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"

#include <QEvent>
#include <QMovie>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// The picture keys of each brand in the order they are read. Pictures read more than once
// (the same strip picture for several strips, the arrows of each strip) are read as often
// and in the same order as ever, so that the last picture read, which a later missing key
// answers, stays the same.
QStringList kivoKeys()
{
    // The list has 22 entries: two single pictures, the small strip picture four times, the large
    // one twice, six left/right arrow pairs, and the two login pictures.
    QStringList keys{u"logo_sistema"_s, u"top_sistema"_s};
    for (int i = 0; i < 4; ++i)
        keys << u"carrossel_padrao_pq"_s;
    for (int i = 0; i < 2; ++i)
        keys << u"carrossel_padrao_gr"_s;
    for (int i = 0; i < 6; ++i)
        keys << u"botao_left_carrossel"_s << u"botao_right_carrossel"_s;
    keys << u"botao_login"_s << u"fundo_login"_s;
    return keys;
}

// This array runs in step with kStepKeys: the picture name at index i maps to the key at index i.
// stepKey depends on both arrays keeping the same order and length.
const char *const kStepPictures[] = {
    "ImageNavLogin",     "ImageNavCentrais", "ImageNavDispositivos", "ImageNavCortinas",
    "ImageNavControles", "ImageNavIRs",      "ImageNavCameras",      "ImageNavConclusao"};
const char *const kStepKeys[] = {"menu_login",    "menu_central",   "menu_dispositivos",
                                 "menu_cortinas", "menu_controles", "menu_irs",
                                 "menu_cameras",  "menu_concluido"};

// The step bar: the plain bar, then each step's bar and its visited tick.
QStringList navigationKeys()
{
    // The list has 17 entries, the plain bar followed by a pair per step, e.g. "menu_login" then
    // "menu_login_visitado".
    QStringList keys{u"menu_fundo"_s};
    for (const char *key : kStepKeys)
        keys << QLatin1String(key) << QLatin1String(key) + u"_visitado"_s;
    return keys;
}

// dressWindow applies one of these two style sheets whole, according to the brand. Kivo's window
// colour #384859 matches the palette dressWindow sets.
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

} // namespace

// An empty section from brandSectionFor leaves the map empty, so every later file call returns an
// empty path. Each image is looked up under the brand's prefix plus "_img_" plus the key, e.g.
// prefix P and key "logo_sistema" give "P_img_logo_sistema".
BrandLook::BrandLook(const QString &sistema, BrandImages &images) : m_sistema(sistema)
{
    const BrandSection brand = brandSectionFor(sistema);
    if (brand.section.isEmpty())
        return;
    QStringList keys;
    // Only Kivo reads the carousel, popup banner and send-animation pictures. Celora reads the
    // login pictures right after the logo and top bar.
    if (isKivo()) {
        keys << kivoKeys() << navigationKeys() << u"botao_pesquisar"_s << u"botao_deletar"_s
             << u"banner_fundo_popup"_s << u"animacao"_s << u"animacao_envio_3"_s;
    } else {
        keys << u"logo_sistema"_s << u"top_sistema"_s << u"botao_login"_s << u"fundo_login"_s
             << navigationKeys() << u"botao_pesquisar"_s << u"botao_deletar"_s << u"animacao"_s;
    }
    for (const QString &key : keys)
        m_files.insert(key, images.brandImage(brand.section, brand.prefix + u"_img_"_s + key));
}

bool BrandLook::isKivo() const
{
    return m_sistema == u"0"_s;
}

bool BrandLook::isCelora() const
{
    return m_sistema == u"1"_s;
}

QString BrandLook::file(const QString &key) const
{
    // A key that was never read gives an empty path.
    return m_files.value(key);
}

QPixmap BrandLook::picture(const QString &key) const
{
    const QString path = file(key);
    // An empty path gives a null pixmap rather than trying to load a file.
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

// Maps a step picture name to its key, e.g. "ImageNavIRs" gives "menu_irs". An unknown name gives
// an empty string.
QString BrandLook::stepKey(const QString &stepPicture)
{
    for (size_t i = 0; i < std::size(kStepPictures); ++i) {
        if (stepPicture == QLatin1String(kStepPictures[i]))
            return QLatin1String(kStepKeys[i]);
    }
    return {};
}

void BrandLook::dressWindow(QWidget *window) const
{
    // Windows are left untouched when hasBrand is false.
    if (!hasBrand())
        return;
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, isKivo() ? QColor(0x38, 0x48, 0x59) : QColor(Qt::black));
    window->setPalette(palette);
    // Auto-filling the background makes the palette's window colour show behind the styled
    // widgets.
    window->setAutoFillBackground(true);
    window->setStyleSheet(isKivo() ? kKivoStyle : kCeloraStyle);
    window->setWindowTitle(isKivo() ? u"Kivo - Software de Configuração"_s
                                    : u"Celora - Smart Living by Orvin"_s);
}

void BrandLook::dressCarousel(TPanelCarrossel *strip, Strip background) const
{
    // Only Kivo strips get background and arrow pictures. Each strip takes the small or large
    // background according to the Strip value.
    if (isKivo()) {
        strip->setImagemDeFundo(picture(background == Strip::Small ? u"carrossel_padrao_pq"_s
                                                                   : u"carrossel_padrao_gr"_s));
        strip->setSetaEsquerda(picture(u"botao_left_carrossel"_s));
        strip->setSetaDireita(picture(u"botao_right_carrossel"_s));
    }
    // Every brand's strips have the same width and the brand's colour.
    strip->resize(697, strip->height());
    strip->SetColor(m_sistema);
}

void BrandLook::dressSearchButtons(QPushButton *search, QPushButton *clear) const
{
    // A null picture leaves the button's text and icon as they were. A loaded one replaces the
    // text with the icon.
    const auto dress = [](QPushButton *button, const QPixmap &picture) {
        if (picture.isNull())
            return;
        button->setIcon(picture);
        button->setText({});
    };
    dress(search, picture(u"botao_pesquisar"_s));
    dress(clear, picture(u"botao_deletar"_s));
}

namespace {

// Starts its movie when the picture it is drawn in is shown, and stops it when hidden.
class MovieWhileShown : public QObject
{
public:
    // The filter takes the movie as its parent, so it is deleted together with the movie.
    explicit MovieWhileShown(QMovie *movie) : QObject(movie), m_movie(movie) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_movie->start();
        else if (event->type() == QEvent::Hide)
            m_movie->stop();
        // The event is passed on to the base class, so the filter never consumes Show or Hide.
        return QObject::eventFilter(watched, event);
    }

private:
    QMovie *m_movie;
};

} // namespace

void setAnimatedPicture(PictureBox *target, const QString &file)
{
    // The movie is parented to the target, so it lives as long as the picture box.
    auto *movie = new QMovie(file, {}, target);
    // A file that is not a valid movie, or that has a single frame, is shown as a still picture
    // instead, and the movie is deleted.
    if (!movie->isValid() || movie->frameCount() <= 1) {
        delete movie;
        target->setPicture(QPixmap(file));
        return;
    }
    QObject::connect(movie, &QMovie::frameChanged, target,
                     [target, movie] { target->setPicture(movie->currentPixmap()); });
    // The animation runs only while it can be seen: a hidden one would decode its frames
    // for nothing, all the time the program runs.
    target->installEventFilter(new MovieWhileShown(movie));
    // A hidden target only jumps to the first frame, and the event filter starts the movie when
    // the target is first shown.
    if (target->isVisible())
        movie->start();
    else
        movie->jumpToFrame(0);
}
