#include "ui/main/TfrmAbout.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "ui/FontKivo.h"
#include "ui/controls/PictureBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QWindow>

using namespace Qt::StringLiterals;

TfrmAbout::TfrmAbout(QWidget *parent, const BrandLook &look) : QDialog(parent)
{
    setObjectName(u"TfrmAbout"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(420, 150);
    setStyleSheet(u"TfrmAbout { background: #f4f6f8; border: 1px solid #8fa5b1; }"_s);

    imgFundo = new PictureBox(this);
    imgFundo->setObjectName(u"imgFundo"_s);
    imgFundo->setGeometry(rect());
    Image1 = new PictureBox(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(0, 0, width(), 6);
    imgAnimacao = new PictureBox(this);
    imgAnimacao->setObjectName(u"imgAnimacao"_s);
    imgAnimacao->setGeometry(20, 43, 64, 64);

    Text1 = new QLabel(this);
    Text1->setObjectName(u"Text1"_s);
    Text1->setGeometry(96, 15, width() - 116, height() - 30);
    Text1->setWordWrap(true);
    Text1->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    // The pop-up is light in both brands: its texts are dark whatever colour the brand
    // gives the window's labels.
    Text1->setStyleSheet(u"color: #263441;"_s);
    Detail = new QLabel(this);
    Detail->setObjectName(u"Detail"_s);
    Detail->setStyleSheet(u"color: #3b4c5c;"_s);
    Detail->setGeometry(96, height() - 26, width() - 116, 18);
    Detail->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    QFont small = Detail->font();
    small.setPointSize(9);
    Detail->setFont(small);
    Detail->hide();

    btnCancelarEspera = new QPushButton(this);
    btnCancelarEspera->setObjectName(u"btnCancelarEspera"_s);
    btnCancelarEspera->hide();
    connect(btnCancelarEspera, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    placeControls(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfrmAbout::CloseForm);
    tmrDecorrido = new QTimer(this);
    tmrDecorrido->setObjectName(u"tmrDecorrido"_s);
    tmrDecorrido->setInterval(1000);
    connect(tmrDecorrido, &QTimer::timeout, this, [this] {
        ++m_waitedSeconds;
        showCounted();
    });
    applyLook(look);
}

void TfrmAbout::applyLook(const BrandLook &look)
{
    imgAnimacao->setCenter(true);
    if (look.isKivo()) {
        // Only the banner picture shows: the pop-up's own background is see-through.
        const QPixmap banner = look.picture(u"banner_fundo_popup"_s);
        imgFundo->setPicture(banner);
        imgFundo->setStretch(true);
        imgFundo->setCenter(true);
        if (!banner.isNull()) {
            setAttribute(Qt::WA_TranslucentBackground);
            setStyleSheet(u"TfrmAbout { background: transparent; border: none; }"_s);
        }
        Image1->hide();
        applyFontKivo(Text1);
    }
    if (look.hasBrand())
        setAnimatedPicture(imgAnimacao, look.file(u"animacao"_s));
}

void TfrmAbout::countSeconds(int ms)
{
    // Short waits end before a count would tell the user anything.
    if (ms <= 2000)
        return;
    m_waitedSeconds = 0;
    m_limitSeconds = ms / 1000;
    showCounted();
    tmrDecorrido->start();
}

void TfrmAbout::showCounted()
{
    Detail->setText(MSG_TEMPO_ESPERA.arg(m_waitedSeconds).arg(m_limitSeconds));
    Detail->show();
    if (isVisible())
        repaint();
}

int TfrmAbout::pointSizeFor(const QString &text)
{
    return text.size() < 46 ? 14 : 10;
}

void TfrmAbout::ShowDetail(const QString &text)
{
    tmrDecorrido->stop();
    Detail->setText(text);
    Detail->setVisible(!text.isEmpty());
    if (isVisible())
        repaint();
}

void TfrmAbout::placeControls(bool cancellable)
{
    // The button takes the bottom right corner; the text and the detail line move up
    // above it, keeping their full width.
    constexpr int kButtonWidth = 110;
    constexpr int kButtonHeight = 28;
    constexpr int kMargin = 12;
    constexpr int kDetailHeight = 18;
    const int buttonY = height() - kMargin - kButtonHeight;
    btnCancelarEspera->setGeometry(width() - kMargin - kButtonWidth, buttonY, kButtonWidth,
                                   kButtonHeight);
    const int detailY = cancellable ? buttonY - 2 - kDetailHeight : height() - 26;
    Detail->setGeometry(96, detailY, width() - 116, kDetailHeight);
    const int textBottom = cancellable ? detailY - 2 : height() - 15;
    Text1->setGeometry(96, 15, width() - 116, textBottom - 15);
    btnCancelarEspera->setVisible(cancellable);
}

void TfrmAbout::showText(const QString &text, Qt::WindowModality modality, bool cancellable)
{
    m_cancellable = cancellable;
    m_cancelled = false;
    btnCancelarEspera->setText(LB_CANCELAR);
    placeControls(cancellable);
    Text1->setText(text);
    Text1->repaint();
    tmrDecorrido->stop();
    Detail->clear();
    Detail->hide();
    if (!isVisible())
        setWindowModality(modality);
    show();
    raise();
    drawNow();
}

void TfrmAbout::drawNow()
{
    // The operation behind the pop-up keeps the event loop waiting, often for seconds: a
    // window just shown would stay mapped but blank, since the window system's word that
    // it may be drawn is an event. Only that kind of event is let through here (no input,
    // no timers, no sockets), for a short while; once exposed, every repaint reaches the
    // screen at once.
    constexpr int kExposeWaitMs = 300;
    QWindow *window = windowHandle();
    QElapsedTimer clock;
    clock.start();
    while (window && !window->isExposed() && clock.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
        if (!window->isExposed())
            QThread::msleep(2);
    }
    repaint();
}

void TfrmAbout::ShowForm(const QString &text)
{
    showText(text, Qt::ApplicationModal);
}

void TfrmAbout::ShowFormCancellable(const QString &text)
{
    // The operation lets input through to this pop-up only while it is application-modal.
    showText(text, Qt::ApplicationModal, true);
}

void TfrmAbout::ShowFormTimed(const QString &text, int ms)
{
    QFont font = Text1->font();
    font.setPointSize(pointSizeFor(text));
    Text1->setFont(font);
    Timer1->start(ms);
    ShowForm(text);
    countSeconds(ms);
}

void TfrmAbout::ShowFormNotModal(const QString &text)
{
    showText(text, Qt::NonModal);
}

void TfrmAbout::ShowFormTimedNotModal(const QString &text, int ms)
{
    Timer1->start(ms);
    ShowFormNotModal(text);
    countSeconds(ms);
}

void TfrmAbout::CloseForm()
{
    Timer1->stop();
    tmrDecorrido->stop();
    hide();
}

void TfrmAbout::CloseFormNotModal()
{
    tmrDecorrido->stop();
    hide();
}

void TfrmAbout::reject()
{
    if (m_cancellable)
        btnCancelarEspera->click();
    else
        QDialog::reject();
}

void TfrmAbout::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_cancellable) {
        btnCancelarEspera->click();
        return;
    }
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Esc asks first: the operation behind the pop-up is still running.
    if (m_ui && m_ui->showMessage(MSG_PROCESSO_EM_ANDAMENTO, MessageIcon::Question,
                                  MessageButtons::YesNo, MSG_INFORMACAO) == MessageAnswer::Yes)
        CloseForm();
}
