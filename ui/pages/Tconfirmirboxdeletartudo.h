#pragma once

#include "ui/controls/TFormDimBase.h"

class QCheckBox;
class QLabel;
class QPushButton;
class RemoteControlsWorkflow;
class TDispositivos;

// The delete-all dialog of an IR blaster: "SIM" asks the central to erase every code of
// the device (and, ticked, removes the codes from the account too) and stays open to
// show the central's answer; "FECHAR" closes.
class Tconfirmirboxdeletartudo : public TFormDimBase
{
    Q_OBJECT
public:
    Tconfirmirboxdeletartudo(RemoteControlsWorkflow &workflow, const TDispositivos *device,
                             QWidget *parent = nullptr);

    void btnSimClick();
    // The central's answer to the erase command.
    void deleteAllAnswer(bool ok);

    QLabel *lblTitulo = nullptr;
    QCheckBox *chkSistema = nullptr;
    QPushButton *btnSim = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *lblStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RemoteControlsWorkflow &m_workflow;
    const TDispositivos *m_device;
};
