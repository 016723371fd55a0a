/*
 * Swaps the picture of attached picture controls as the mouse presses, releases, enters, leaves or
 * moves over them. attach installs this object as the control's event filter; eventFilter maps
 * each Qt event to an Orvin handler, and each handler goes through handle, which asks orvinNextTag
 * for the control's next state from its current Tag and, when there is one, stores it and shows
 * the picture orvinButtonImage gives for the event.
 */
#include "ui/TOrvinBotoes.h"

#include "ui/controls/PictureBox.h"

#include <QEvent>

namespace {
// Name of the dynamic property holding each control's picture state.
constexpr const char *kTag = "Tag";
}

TOrvinBotoes::TOrvinBotoes(QString softwareType, BrandImages &images, QObject *parent)
    : QObject(parent), m_softwareType(std::move(softwareType)), m_images(images)
{}

void TOrvinBotoes::attach(PictureBox *image)
{
    image->setMouseTracking(true); // mouse moves arrive without a pressed button
    image->installEventFilter(this);
}

void TOrvinBotoes::OrvinOnMouseDown(QObject *sender)
{
    handle(sender, OrvinMouseEvent::Down);
}

void TOrvinBotoes::OrvinOnMouseEnter(QObject *sender)
{
    handle(sender, OrvinMouseEvent::Enter);
}

void TOrvinBotoes::OrvinOnMouseMove(QObject *sender)
{
    handle(sender, OrvinMouseEvent::Move);
}

void TOrvinBotoes::OrvinOnMouseLeave(QObject *sender)
{
    handle(sender, OrvinMouseEvent::Leave);
}

void TOrvinBotoes::OrvinOnMouseUp(QObject *sender)
{
    handle(sender, OrvinMouseEvent::Up);
}

int TOrvinBotoes::tag(const QObject *control)
{
    // A control that never had the property reads as 0, since an invalid QVariant converts to 0.
    return control->property(kTag).toInt();
}

bool TOrvinBotoes::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        OrvinOnMouseDown(watched);
        break;
    case QEvent::MouseButtonRelease:
        OrvinOnMouseUp(watched);
        break;
    case QEvent::Enter:
        OrvinOnMouseEnter(watched);
        break;
    case QEvent::Leave:
        OrvinOnMouseLeave(watched);
        break;
    case QEvent::MouseMove:
        OrvinOnMouseMove(watched);
        break;
    default:
        break;
    }
    return false; // the control still gets the event (clicks)
}

void TOrvinBotoes::handle(QObject *sender, OrvinMouseEvent event)
{
    const QString file = orvinButtonImage(m_images, m_softwareType, event);
    auto *image = qobject_cast<PictureBox *>(sender);
    if (!image)
        return;
    // No next state means this event leaves the control as it is, picture included.
    const auto next = orvinNextTag(event, tag(image));
    if (!next)
        return;
    image->setProperty(kTag, *next);
    image->setPicture(QPixmap(file));
}
