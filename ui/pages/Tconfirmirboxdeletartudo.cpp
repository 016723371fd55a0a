/*
 * Builds a fixed-size confirmation dialog that passes the delete-all request for one device to a
 * shared RemoteControlsWorkflow. The status label shows the outcome when deleteAllAnswer is
 * called. The dialog holds the workflow by reference and the device by pointer, so both must
 * outlive it.
 */
#include "ui/pages/Tconfirmirboxdeletartudo.h"

#include "app/Messages.h"
#include "pages/ir/RemoteControlsWorkflow.h"
#include "ui/pages/DialogParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

Tconfirmirboxdeletartudo::Tconfirmirboxdeletartudo(RemoteControlsWorkflow &workflow,
                                                   const TDispositivos *device, QWidget *parent)
    : TFormDimBase(parent), m_workflow(workflow), m_device(device)
{
    setObjectName(u"Tconfirmirboxdeletartudo"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(518, 188);
    setStyleSheet(u"Tconfirmirboxdeletartudo { background: #3a4f63; } QLabel, QCheckBox { "
                  "color: white; font-size: 15px; } QPushButton { font-size: 15px; }"_s);
    lblTitulo = new QLabel(MSG_DESEJA_REMOVER_TODOS_IR, this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    lblTitulo->setGeometry(20, 14, 478, 48);
    lblTitulo->setWordWrap(true);
    chkSistema = new QCheckBox(MSG_TAMBEM_REMOVER_TODOS_IR_SISTEMA, this);
    chkSistema->setObjectName(u"chkSistema"_s);
    chkSistema->setGeometry(20, 66, 478, 28);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setGeometry(20, 96, 478, 28);
    btnSim = new QPushButton(orDefault(BT_SIM, u"SIM"_s), this);
    btnSim->setObjectName(u"btnSim"_s);
    btnSim->setGeometry(110, 136, 140, 34);
    btnFechar = new QPushButton(orDefault(BT_FECHAR, u"FECHAR"_s), this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setGeometry(268, 136, 140, 34);
    // Enter never deletes: it closes, and deleting takes a press on "SIM" itself.
    btnFechar->setDefault(true);
    connect(btnSim, &QPushButton::clicked, this, &Tconfirmirboxdeletartudo::btnSimClick);
    // FECHAR accepts rather than rejects, so the dialog's result is the same whether or not
    // anything was deleted.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

void Tconfirmirboxdeletartudo::showEvent(QShowEvent *event)
{
    TFormDimBase::showEvent(event);
    // Each showing unticks the account option and hides the status left from an earlier opening.
    chkSistema->setChecked(false);
    lblStatus->hide();
}

void Tconfirmirboxdeletartudo::btnSimClick()
{
    // The old status is hidden before sending, so any status shown next belongs to a later answer.
    // The dialog stays open, and SIM can be pressed again.
    lblStatus->hide();
    m_workflow.deleteAll(m_device, chkSistema->isChecked());
}

void Tconfirmirboxdeletartudo::deleteAllAnswer(bool ok)
{
    // The flag picks one of two fixed messages.
    lblStatus->setText(ok ? MSG_STATUS_DELETAR_TODOS_IR_OK : MSG_STATUS_DELETAR_TODOS_IR_ERRO);
    lblStatus->show();
}
