/*
 * Shows a modal dialog with one e-mail box. Enviar passes the typed text to the send function and
 * accepts only when it returns true; Fechar rejects.
 */
#include "ui/pages/TfrmRecuperarSenha.h"

#include "app/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmRecuperarSenha::TfrmRecuperarSenha(Send send, QWidget *parent)
    : TFormDimBase(parent), m_send(std::move(send))
{
    setObjectName(u"TfrmRecuperarSenha"_s);
    setModal(true);
    setFixedSize(420, 170);
    // The brands' light label colour is meant for their dark pages.
    setStyleSheet(u"TfrmRecuperarSenha { background: white; } QLabel { color: #263441; }"_s);

    auto *label = new QLabel(LB_EMAIL, this);
    label->setObjectName(u"lblEmail"_s);
    label->setGeometry(30, 24, 360, 24);
    edtEmail = new QLineEdit(this);
    edtEmail->setObjectName(u"edtEmail"_s);
    edtEmail->setGeometry(30, 52, 360, 30);

    btnEnviar = new QPushButton(BT_ENVIAR, this);
    btnEnviar->setObjectName(u"btnEnviar"_s);
    btnEnviar->setGeometry(70, 108, 130, 36);
    btnEnviar->setDefault(true);
    btnCancelar = new QPushButton(BT_FECHAR, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnCancelar->setGeometry(220, 108, 130, 36);

    connect(btnEnviar, &QPushButton::clicked, this, [this] {
        // An empty send function counts as a refusal, and the dialog stays open with the address
        // unchanged. The text is not checked here, so an empty box is passed on as it is.
        if (m_send && m_send(edtEmail->text()))
            accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}
