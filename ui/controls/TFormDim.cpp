#include "ui/controls/TFormDim.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

TFormDim::TFormDim(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FormDim"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, Qt::black);
    setPalette(shade);
    setWindowOpacity(kAlpha / 255.0);
    setEnabled(false);
}

void TFormDim::coverWorkArea(const QWidget *reference)
{
    QScreen *screen = reference ? reference->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->availableGeometry());
}

void TFormDim::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
