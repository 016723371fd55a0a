#pragma once

#include "ui/controls/TFormDimBase.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TCameraJSONRecognized;

// The address dialog of a camera: its IP address in an edit box, "ALTERAR" to send the
// change to the camera and "CANCELAR". A change that is refused (an address that is not
// dotted IPv4, or a request that could not be sent) puts the old address back and keeps
// the dialog open.
class Tconfirmboxcamerafrm : public TFormDimBase
{
    Q_OBJECT
public:
    // Sends the change for the camera with the new address; true when it went out.
    using ChangeAddress = std::function<bool(TCameraJSONRecognized *camera, const QString &ip)>;

    Tconfirmboxcamerafrm(TCameraJSONRecognized *camera, ChangeAddress change,
                         QWidget *parent = nullptr);

    void btnCameraAlterarClick();
    void btnCameraCancelarClick();

    TCameraJSONRecognized *pCamera = nullptr;
    // The address shown when the dialog opened.
    QString ipAntigo;

    QLabel *lblIP = nullptr;
    QLineEdit *edtIP = nullptr;
    QPushButton *btnCameraAlterar = nullptr;
    QPushButton *btnCameraCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    ChangeAddress m_change;
};
