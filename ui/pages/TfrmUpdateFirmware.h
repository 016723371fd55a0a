/*
 * Declares the firmware update dialog as both a dimmed form and the FirmwareUpdateView whose
 * overrides take the page to show, the progress position, maximum and percent, the success
 * verdict, the countdown with whether closing is allowed, and the request to close. It owns its
 * FirmwareDialogFlow by value and hands it out through flow(); its widget pointers are public and
 * start null.
 */
#pragma once

#include "pages/firmware/FirmwareDialogFlow.h"
#include "pages/firmware/FirmwareUpdateView.h"
#include "ui/controls/TFormDimBase.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The firmware update dialog of a central: confirmation, progress and conclusion pages
// over the dialog's flow.
class TfrmUpdateFirmware : public TFormDimBase, public FirmwareUpdateView
{
    Q_OBJECT
public:
    TfrmUpdateFirmware(PageServices services, FirmwareCloud &cloud, TCentral &central,
                       Pacer &senderPacer, QWidget *parent = nullptr);

    FirmwareDialogFlow &flow() { return m_flow; }

    // FirmwareUpdateView
    void showPage(Page page) override;
    void setProgress(int position, int maximum, int percent) override;
    void setVerdict(bool success) override;
    void setCountdown(int seconds, bool closeEnabled) override;
    void closeDialog() override;

    QStackedWidget *pgcBody = nullptr;
    QPushButton *btnSim = nullptr;
    QPushButton *btnNao = nullptr;
    QProgressBar *pbAndamento = nullptr;
    QLabel *lblPorcentagem = nullptr;
    QLabel *lblInformacaoTopConclusao = nullptr;
    QLabel *lblAguarde30Segundos = nullptr;
    QLabel *lblTempoRestanteCaption = nullptr;
    QLabel *lblTempoRestante = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void done(int result) override;

private:
    FirmwareDialogFlow m_flow;
};
