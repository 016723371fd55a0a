#pragma once

#include "pages/frame/AdminCode.h"

#include <QDialog>

class QLineEdit;
class UserInteraction;
struct RunState;

// The administrator-code dialog: a small borderless window with one masked box. Enter
// checks the code with the account service; Esc closes.
class TfrmPassword : public QDialog
{
    Q_OBJECT
public:
    TfrmPassword(GetUsuarioId get_usuario_id, RunState &state, UserInteraction &ui,
                 QWidget *parent = nullptr);

    QLineEdit *edtSenha = nullptr;

private:
    void enterPressed();

    GetUsuarioId m_getUsuarioId;
    RunState &m_state;
    UserInteraction &m_ui;
};
