#pragma once

#include "ui/controls/TFormDimBase.h"

class BrandImages;
class PictureBox;
class QLabel;
class QTimer;

// The learning wait window: asks the user to press the remote control's button, two
// pictures alternating every 500 ms; closes after its timeout (then timedOut: no code
// was learnt) or on Escape.
class Twaitlearningnew : public TFormDimBase
{
    Q_OBJECT
public:
    explicit Twaitlearningnew(BrandImages &images, QWidget *parent = nullptr);

    void setTimeoutMs(int ms);

    PictureBox *Image1 = nullptr;
    PictureBox *Image2 = nullptr;
    QLabel *lblCaption = nullptr;
    QTimer *tmrTimeout = nullptr;
    QTimer *tmrImagens = nullptr;

signals:
    void timedOut();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
