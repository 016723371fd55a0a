#pragma once

#include "ui/controls/TFormDimBase.h"

#include <QList>

class PictureBox;
class QLabel;
class QTimer;

// The device wait dialog: asks the user to press the new device's button, cycles
// pictures of the device families every 2 s and gives up after 20 s (result Rejected).
// A registration closes it with result Accepted.
class Twaitdevices : public TFormDimBase
{
    Q_OBJECT
public:
    Twaitdevices(const QString &software_type, QWidget *parent = nullptr);

    // The position in the picture cycle carries over to the next opening.
    static int cyclePosition;

    PictureBox *ImagePlug = nullptr;
    PictureBox *ImageIRBlaster = nullptr;
    PictureBox *ImageKeypad = nullptr;
    PictureBox *ImageMvx = nullptr;
    PictureBox *imgMicroModulo = nullptr;
    QLabel *lblCaption = nullptr;
    QTimer *tmrTimeout = nullptr;
    QTimer *tmrImagens = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showNextPicture();
    QList<PictureBox *> m_cycle;
};
