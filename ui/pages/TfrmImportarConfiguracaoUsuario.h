#pragma once

#include "cloud/ServerRegion.h"
#include "pages/import/ImportView.h"
#include "ui/controls/TFormDimBase.h"

#include <memory>

class ImportWorkflow;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ChangeJournal;
class SoapClient;
class UserInteraction;
struct LoginSession;

// The import dialog: the source account's login name and password, the import button
// and the animated progress line of the running import (ImportWorkflow). It closes only
// while no import runs; going away frees the import's temporary database.
class TfrmImportarConfiguracaoUsuario : public TFormDimBase, public ImportView
{
    Q_OBJECT
public:
    // `journal`: the account's journal of pending changes; null when the run keeps none.
    TfrmImportarConfiguracaoUsuario(SoapClient &HTTPRIO1, const LoginSession &login,
                                    ChangeJournal *journal, UserInteraction &ui,
                                    TraceFunction trace, QWidget *parent = nullptr);
    ~TfrmImportarConfiguracaoUsuario() override;

    ImportWorkflow &workflow() { return *m_workflow; }

    // ImportView
    void setProgressVisible(bool visible) override;
    void setProgressCaption(const QString &text) override;
    void setProgressTimerRunning(bool running) override;
    void setInputEnabled(bool enabled) override;

    QLabel *lblTextMSG = nullptr;
    QLabel *lblTextSubMSG = nullptr;
    QLabel *lblImportarUsuario = nullptr;
    QLabel *lblImportarSenha = nullptr;
    QLineEdit *edtImportarUsuario = nullptr;
    QLineEdit *edtImportarSenha = nullptr;
    QPushButton *btnImportarOK = nullptr;
    QPushButton *btnImportarCancelar = nullptr;
    QLabel *lblMigrando = nullptr;
    QTimer *tmrMigrando = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void btnImportarOKClick();

    std::unique_ptr<ImportWorkflow> m_workflow;
};
