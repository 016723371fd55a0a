#pragma once

#include "ui/controls/TFormDimBase.h"

#include <functional>

class QLineEdit;
class QPushButton;

// The password-recovery dialog: one e-mail box, send and close. Sending asks the given
// function, which answers whether the dialog may close.
class TfrmRecuperarSenha : public TFormDimBase
{
    Q_OBJECT
public:
    using Send = std::function<bool(const QString &email)>;

    explicit TfrmRecuperarSenha(Send send, QWidget *parent = nullptr);

    QLineEdit *edtEmail = nullptr;
    QPushButton *btnEnviar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    Send m_send;
};
