/*
 * Shows a frameless, fixed-size window with an instruction caption under two pictures that take
 * turns every 500 ms. Both timers start on show and stop on hide, so the alternation and the
 * timeout run only while the window is up. When the timeout fires, the dialog is rejected and then
 * timedOut is emitted. The timeout length comes only from setTimeoutMs.
 */
#include "ui/pages/Twaitlearningnew.h"

#include "app/BrandImages.h"
#include "app/Messages.h"
#include "ui/controls/PictureBox.h"

#include <QLabel>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPictureMs = 500;

PictureBox *picture(QWidget *parent, BrandImages &images, const QString &name, const QString &key)
{
    auto *box = new PictureBox(parent);
    box->setObjectName(name);
    box->setGeometry(0, 10, 525, 250);
    box->setCenter(true);
    box->setProportional(true);
    box->setPicture(QPixmap(images.brandImage(u"CELORA"_s, key)));
    return box;
}

} // namespace

Twaitlearningnew::Twaitlearningnew(BrandImages &images, QWidget *parent) : TFormDimBase(parent)
{
    setObjectName(u"Twaitlearningnew"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(525, 343);
    // The brands' light label colour is meant for their dark pages: here the instruction
    // is dark on the white window.
    setStyleSheet(
        u"Twaitlearningnew { background: white; } QLabel { font-size: 16px; color: #263441; }"_s);
    Image1 = picture(this, images, u"Image1"_s, u"celo_img_ilustracao_irblaster"_s);
    Image2 = picture(this, images, u"Image2"_s, u"celo_img_menu_controles"_s);
    Image2->hide();
    lblCaption = new QLabel(MSG_LEARNING.isEmpty()
                                ? u"Aperte o botão para que o controle remoto seja reconhecido."_s
                                : MSG_LEARNING,
                            this);
    lblCaption->setObjectName(u"lblCaption"_s);
    lblCaption->setGeometry(20, 270, 485, 60);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setWordWrap(true);

    // No interval is set here: until setTimeoutMs is called the QTimer default of 0 applies, which
    // would end the wait on the first event-loop pass after showing.
    tmrTimeout = new QTimer(this);
    tmrTimeout->setSingleShot(true);
    // reject() comes first, so listeners of timedOut see the dialog already closed and its timers
    // already stopped by hideEvent.
    connect(tmrTimeout, &QTimer::timeout, this, [this] {
        reject();
        emit timedOut();
    });
    tmrImagens = new QTimer(this);
    tmrImagens->setInterval(kPictureMs);
    // Image2 starts hidden, so each tick swaps which of the two is shown; nothing resets this on
    // show, so a reopened window continues from whichever picture was last visible.
    connect(tmrImagens, &QTimer::timeout, this, [this] {
        const bool first = Image1->isVisible();
        Image1->setVisible(!first);
        Image2->setVisible(first);
    });
}

void Twaitlearningnew::setTimeoutMs(int ms)
{
    tmrTimeout->setInterval(ms);
}

void Twaitlearningnew::showEvent(QShowEvent *event)
{
    TFormDimBase::showEvent(event);
    tmrTimeout->start();
    tmrImagens->start();
}

void Twaitlearningnew::hideEvent(QHideEvent *event)
{
    // Stopping here means a later show starts both timers from a full interval.
    tmrTimeout->stop();
    tmrImagens->stop();
    TFormDimBase::hideEvent(event);
}
