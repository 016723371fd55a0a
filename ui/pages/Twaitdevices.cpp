/*
 * Shows a fixed-size, frameless wait dialog with a cycling device picture on top, an instruction
 * caption, and a dark strip holding an elapsed-seconds label and a cancel button. The constructor
 * only builds the widgets and wires the timers. showEvent shows the first picture, resets the
 * count and starts all three timers, and the dialog's finished signal stops them, so each opening
 * restarts the wait from zero. The dialog ends with Accepted (Escape or accept()), Rejected (the
 * cancel button) or TimedOut (the single-shot timeout). Which pictures cycle depends on the
 * software type given at construction, while the cycle position is shared by every instance.
 */
#include "ui/pages/Twaitdevices.h"

#include "app/BrandImages.h"
#include "app/Messages.h"
#include "pages/devices/DevicesView.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/PictureBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

// Shared by all instances and never reset here, so a dialog opened later resumes the picture cycle
// where the last one stopped; showNextPicture wraps it to the current cycle's length.
int Twaitdevices::cyclePosition = 0;

namespace {

constexpr int kPictureMs = 2000;
constexpr int kSecondMs = 1000;

// Every picture fills the area above the caption (522 x 290) and starts hidden; showNextPicture
// decides which single one is visible.
PictureBox *picture(QWidget *parent, const QString &name, const QPixmap &pixmap)
{
    auto *box = new PictureBox(parent);
    box->setObjectName(name);
    box->setGeometry(0, 0, 522, 290);
    box->setCenter(true);
    box->setProportional(true);
    box->setPicture(pixmap);
    box->hide();
    return box;
}

QPixmap celoraPicture(BrandImages &images, const QString &key)
{
    return QPixmap(images.brandImage(u"CELORA"_s, key));
}

} // namespace

Twaitdevices::Twaitdevices(const QString &software_type, BrandImages &images, QWidget *parent)
    : TFormDimBase(parent)
{
    setObjectName(u"Twaitdevices"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(522, 384);
    setStyleSheet(u"Twaitdevices { background: white; }"_s);

    ImagePlug = picture(this, u"ImagePlug"_s, celoraPicture(images, u"celo_img_ilustracao_plug"_s));
    ImageIRBlaster = picture(this, u"ImageIRBlaster"_s,
                             celoraPicture(images, u"celo_img_ilustracao_irblaster"_s));
    ImageKeypad =
        picture(this, u"ImageKeypad"_s, celoraPicture(images, u"celo_img_ilustracao_keypad"_s));
    ImageMvx = picture(this, u"ImageMvx"_s, celoraPicture(images, u"celo_img_ilustracao_mvx"_s));
    imgMicroModulo =
        picture(this, u"imgMicroModulo"_s,
                ControlPictures::fixed(u"images/celora/orv_cad_desc_microcontroller.png"_s));

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(u"lblCaption"_s);
    lblCaption->setGeometry(0, 290, 522, 50);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setWordWrap(true);
    lblCaption->setStyleSheet(u"QLabel { background: #2b2b2b; color: white; }"_s);
    // An empty message falls back to the built-in text, so the caption is never blank.
    lblCaption->setText(MSG_RECONHECIMENTO_DISPOSITIVO.isEmpty()
                            ? u"EXECUTE O PROCEDIMENTO PARA RECONHECIMENTO DO DISPOSITIVO."_s
                            : MSG_RECONHECIMENTO_DISPOSITIVO);

    // Under the instruction: how long the dialog has waited, and the way out.
    lblContagem = new QLabel(this);
    lblContagem->setObjectName(u"lblContagem"_s);
    lblContagem->setGeometry(16, 340, 360, 44);
    lblContagem->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    lblContagem->setStyleSheet(u"QLabel { background: #2b2b2b; color: white; }"_s);
    btnCancelar = new QPushButton(LB_CANCELAR.isEmpty() ? u"CANCELAR"_s : LB_CANCELAR, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnCancelar->setGeometry(386, 346, 120, 32);
    auto *strip = new QWidget(this);
    strip->setGeometry(0, 340, 522, 44);
    strip->setStyleSheet(u"QWidget { background: #2b2b2b; }"_s);
    // Created after the label and button, the strip would stack above them and cover them;
    // lowering it puts it beneath its siblings so it only paints the dark band behind them.
    strip->lower();
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Software type "1" cycles four pictures; any other value cycles only the IR blaster and plug
    // pictures.
    if (software_type == u"1"_s)
        m_cycle = {ImageIRBlaster, ImageKeypad, ImageMvx, imgMicroModulo};
    else
        m_cycle = {ImageIRBlaster, ImagePlug};

    tmrTimeout = new QTimer(this);
    tmrTimeout->setObjectName(u"tmrTimeout"_s);
    tmrTimeout->setSingleShot(true);
    tmrTimeout->setInterval(kDeviceWaitMs);
    // done(TimedOut) makes exec() return 2, distinct from QDialog's Rejected (0) and Accepted (1),
    // so callers can tell a timeout from a cancel.
    connect(tmrTimeout, &QTimer::timeout, this, [this] { done(TimedOut); });
    tmrImagens = new QTimer(this);
    tmrImagens->setObjectName(u"tmrImagens"_s);
    tmrImagens->setInterval(kPictureMs);
    connect(tmrImagens, &QTimer::timeout, this, &Twaitdevices::showNextPicture);
    tmrContagem = new QTimer(this);
    tmrContagem->setObjectName(u"tmrContagem"_s);
    tmrContagem->setInterval(kSecondMs);
    // Each tick adds one second and rewrites the label; m_waitedSeconds is reset only in
    // showEvent.
    connect(tmrContagem, &QTimer::timeout, this, [this] {
        ++m_waitedSeconds;
        showWaited();
    });
    // Every way out (accept, reject, done) emits finished, so all three timers stop together and
    // none fires into a closed dialog; showEvent starts them again on the next opening.
    connect(this, &QDialog::finished, tmrImagens, &QTimer::stop);
    connect(this, &QDialog::finished, tmrContagem, &QTimer::stop);
    connect(this, &QDialog::finished, tmrTimeout, &QTimer::stop);
}

void Twaitdevices::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the dialog as a registration would.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    TFormDimBase::keyPressEvent(event);
}

void Twaitdevices::showEvent(QShowEvent *event)
{
    TFormDimBase::showEvent(event);
    // Runs before the picture timer starts, so a picture is visible at once instead of only after
    // the first 2 s interval.
    showNextPicture();
    m_waitedSeconds = 0;
    showWaited();
    tmrTimeout->start();
    tmrImagens->start();
    tmrContagem->start();
}

void Twaitdevices::showWaited()
{
    // The second argument is the whole wait in seconds by integer division, e.g. 20000 ms / 1000
    // gives 20, so the label shows elapsed against total.
    lblContagem->setText(MSG_TEMPO_ESPERA.arg(m_waitedSeconds).arg(kDeviceWaitMs / kSecondMs));
}

void Twaitdevices::showNextPicture()
{
    // Hiding every picture first keeps exactly one visible, whichever was shown before.
    for (PictureBox *box : m_cycle)
        box->hide();
    // Wrapping before use keeps the shared position valid even after a dialog with a longer cycle:
    // with four pictures and a position of 5, 5 % 4 = 1 shows ImageKeypad and leaves the position
    // at 2. m_cycle always holds two or four pictures, so the modulo never divides by zero.
    cyclePosition %= m_cycle.size();
    m_cycle.at(cyclePosition)->show();
    ++cyclePosition;
}
