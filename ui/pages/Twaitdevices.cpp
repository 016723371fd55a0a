#include "ui/pages/Twaitdevices.h"

#include "app/BrandImages.h"
#include "app/Messages.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/PictureBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

using namespace Qt::StringLiterals;

int Twaitdevices::cyclePosition = 0;

namespace {

constexpr int kTimeoutMs = 20000;
constexpr int kPictureMs = 2000;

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

QPixmap celoraPicture(const QString &key)
{
    return QPixmap(brandImage(u"CELORA"_s, key));
}

} // namespace

Twaitdevices::Twaitdevices(const QString &software_type, QWidget *parent) : TFormDimBase(parent)
{
    setObjectName(u"Twaitdevices"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(522, 340);
    setStyleSheet(u"Twaitdevices { background: white; }"_s);

    ImagePlug = picture(this, u"ImagePlug"_s, celoraPicture(u"celo_img_ilustracao_plug"_s));
    ImageIRBlaster =
        picture(this, u"ImageIRBlaster"_s, celoraPicture(u"celo_img_ilustracao_irblaster"_s));
    ImageKeypad = picture(this, u"ImageKeypad"_s, celoraPicture(u"celo_img_ilustracao_keypad"_s));
    ImageMvx = picture(this, u"ImageMvx"_s, celoraPicture(u"celo_img_ilustracao_mvx"_s));
    imgMicroModulo =
        picture(this, u"imgMicroModulo"_s,
                ControlPictures::fixed(u"images/celora/orv_cad_desc_microcontroller.png"_s));

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(u"lblCaption"_s);
    lblCaption->setGeometry(0, 290, 522, 50);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setWordWrap(true);
    lblCaption->setStyleSheet(u"QLabel { background: #2b2b2b; color: white; }"_s);
    lblCaption->setText(MSG_RECONHECIMENTO_DISPOSITIVO.isEmpty()
                            ? u"EXECUTE O PROCEDIMENTO PARA RECONHECIMENTO DO DISPOSITIVO."_s
                            : MSG_RECONHECIMENTO_DISPOSITIVO);

    if (software_type == u"1"_s)
        m_cycle = {ImageIRBlaster, ImageKeypad, ImageMvx, imgMicroModulo};
    else
        m_cycle = {ImageIRBlaster, ImagePlug};

    tmrTimeout = new QTimer(this);
    tmrTimeout->setObjectName(u"tmrTimeout"_s);
    tmrTimeout->setSingleShot(true);
    tmrTimeout->setInterval(kTimeoutMs);
    connect(tmrTimeout, &QTimer::timeout, this, &QDialog::reject);
    tmrImagens = new QTimer(this);
    tmrImagens->setObjectName(u"tmrImagens"_s);
    tmrImagens->setInterval(kPictureMs);
    connect(tmrImagens, &QTimer::timeout, this, &Twaitdevices::showNextPicture);
    connect(this, &QDialog::finished, tmrImagens, &QTimer::stop);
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
    showNextPicture();
    tmrTimeout->start();
    tmrImagens->start();
}

void Twaitdevices::showNextPicture()
{
    for (PictureBox *box : m_cycle)
        box->hide();
    cyclePosition %= m_cycle.size();
    m_cycle.at(cyclePosition)->show();
    ++cyclePosition;
}
