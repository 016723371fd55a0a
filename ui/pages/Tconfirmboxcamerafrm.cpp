/*
 * Builds a fixed-size frameless dialog that edits one camera's IP address and hands the new text
 * to the ChangeAddress callback. Each time it is shown, it loads the address into the box and
 * remembers it in ipAntigo. ALTERAR accepts only when the callback returns true. Otherwise both
 * the camera record and the box go back to the remembered address, and the dialog stays open.
 */
#include "ui/pages/Tconfirmboxcamerafrm.h"

#include "model/CameraRecords.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

Tconfirmboxcamerafrm::Tconfirmboxcamerafrm(TCameraJSONRecognized *camera, ChangeAddress change,
                                           QWidget *parent)
    : TFormDimBase(parent), pCamera(camera), m_change(std::move(change))
{
    setObjectName(u"confirmboxcamerafrm"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(360, 130);
    setStyleSheet(u"Tconfirmboxcamerafrm { background: white; }"
                  " QLabel { font-size: 16px; color: #3a4f63; }"
                  " QLineEdit { font-size: 16px; padding: 2px 6px; }"_s);

    lblIP = new QLabel(u"IP:"_s, this);
    lblIP->setObjectName(u"lblIP"_s);
    lblIP->setGeometry(30, 28, 40, 30);
    edtIP = new QLineEdit(this);
    edtIP->setObjectName(u"edtIP"_s);
    // Fifteen characters is the longest dotted IPv4 text, e.g. 255.255.255.255.
    edtIP->setMaxLength(15);
    edtIP->setGeometry(70, 28, 260, 30);
    btnCameraAlterar = new QPushButton(u"ALTERAR"_s, this);
    btnCameraAlterar->setObjectName(u"btnCameraAlterar"_s);
    btnCameraAlterar->setGeometry(70, 78, 125, 34);
    btnCameraAlterar->setDefault(true);
    btnCameraCancelar = new QPushButton(u"CANCELAR"_s, this);
    btnCameraCancelar->setObjectName(u"btnCameraCancelar"_s);
    btnCameraCancelar->setGeometry(205, 78, 125, 34);

    connect(btnCameraAlterar, &QPushButton::clicked, this,
            &Tconfirmboxcamerafrm::btnCameraAlterarClick);
    connect(btnCameraCancelar, &QPushButton::clicked, this,
            &Tconfirmboxcamerafrm::btnCameraCancelarClick);
}

void Tconfirmboxcamerafrm::showEvent(QShowEvent *event)
{
    TFormDimBase::showEvent(event);
    FormShow();
}

void Tconfirmboxcamerafrm::FormShow()
{
    // With no camera, the box shows the loopback address, and ipAntigo records that text.
    edtIP->setText(pCamera ? pCamera->NetWorkNetCommon.HostIP : u"127.0.0.1"_s);
    ipAntigo = edtIP->text();
}

void Tconfirmboxcamerafrm::btnCameraAlterarClick()
{
    // The callback runs only when both a camera and a callback exist; without either, the dialog
    // never accepts and only resets the box.
    if (pCamera && m_change && m_change(pCamera, edtIP->text())) {
        accept();
        return;
    }
    // On refusal, the record's address is overwritten with the one shown at open time, whatever it
    // holds now.
    if (pCamera)
        pCamera->NetWorkNetCommon.HostIP = ipAntigo;
    edtIP->setText(ipAntigo);
}

void Tconfirmboxcamerafrm::btnCameraCancelarClick()
{
    reject();
}
