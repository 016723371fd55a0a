#pragma once

#include "app/OrvinButtonState.h"

#include <QObject>

class PictureBox;

// Hover and press pictures for the empty image buttons of the radio-motor wizards.
// Attached picture controls show the brand's normal, hover or pressed button picture;
// the control's "Tag" property holds which one (see OrvinButtonState.h). The picture is
// looked up at each event in the brand pictures read at start-up.
class TOrvinBotoes : public QObject
{
    Q_OBJECT
public:
    TOrvinBotoes(QString softwareType, BrandImages &images, QObject *parent = nullptr);

    // Routes the control's mouse down, up, enter, leave and move events to the handlers.
    void attach(PictureBox *image);

    void OrvinOnMouseDown(QObject *sender);
    void OrvinOnMouseEnter(QObject *sender);
    void OrvinOnMouseMove(QObject *sender);
    void OrvinOnMouseLeave(QObject *sender);
    void OrvinOnMouseUp(QObject *sender);

    static int tag(const QObject *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handle(QObject *sender, OrvinMouseEvent event);

    QString m_softwareType;
    BrandImages &m_images;
};
