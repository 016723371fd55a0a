/*
 * Builds the administrator-code dialog as a fixed 240 by 44 frameless window with one masked box,
 * and accepts it only when checkAdminCode approves the typed text with the stored user-id getter,
 * run state and interaction.
 */
#include "ui/main/TfrmPassword.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmPassword::TfrmPassword(GetUsuarioId get_usuario_id, RunState &state, UserInteraction &ui,
                           QWidget *parent)
    : QDialog(parent), m_getUsuarioId(std::move(get_usuario_id)), m_state(state), m_ui(ui)
{
    setObjectName(u"TfrmPassword"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(240, 44);
    setStyleSheet(u"TfrmPassword { background: #384859; }"
                  "QLineEdit { background: #263441; color: white; border: 1px solid #8fa5b1;"
                  " padding: 4px; }"_s);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(edtSenha);
    // Enter in the box is the only path to accept. A rejected code leaves the dialog open with the
    // typed text still in the box.
    connect(edtSenha, &QLineEdit::returnPressed, this, &TfrmPassword::enterPressed);
}

void TfrmPassword::enterPressed()
{
    if (checkAdminCode(edtSenha->text(), m_getUsuarioId, m_state, m_ui))
        accept();
}
