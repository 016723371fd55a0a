#pragma once

#include "ui/controls/TFormDimBase.h"

#include <QList>

class BrandImages;
class PictureBox;
class QLabel;
class QPushButton;
class QTimer;

// The device wait dialog: asks the user to press the new device's button, cycles
// pictures of the device families every 2 s, counts the seconds it has waited and gives
// up after 20 s (result TimedOut). A registration or Escape closes it with result
// Accepted; "CANCELAR" or closing the window with Rejected.
class Twaitdevices : public TFormDimBase
{
    Q_OBJECT
public:
    Twaitdevices(const QString &software_type, BrandImages &images, QWidget *parent = nullptr);

    // The result when nobody announced a device in time.
    static constexpr int TimedOut = 2;

    // The position in the picture cycle carries over to the next opening.
    static int cyclePosition;

    PictureBox *ImagePlug = nullptr;
    PictureBox *ImageIRBlaster = nullptr;
    PictureBox *ImageKeypad = nullptr;
    PictureBox *ImageMvx = nullptr;
    PictureBox *imgMicroModulo = nullptr;
    QLabel *lblCaption = nullptr;
    // How long the dialog has waited, once a second.
    QLabel *lblContagem = nullptr;
    QPushButton *btnCancelar = nullptr;
    QTimer *tmrTimeout = nullptr;
    QTimer *tmrImagens = nullptr;
    QTimer *tmrContagem = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showNextPicture();
    void showWaited();
    QList<PictureBox *> m_cycle;
    int m_waitedSeconds = 0;
};
