#pragma once

#include "model/IrCodeDatabaseRecords.h"
#include "pages/PageServices.h"
#include "pages/ir/IrCodeDialogWorkflow.h"
#include "ui/controls/TFormDimBase.h"
#include "ui/pages/IrCatalogueSource.h"
#include "ui/pages/Twaitlearningnew.h"

#include <QPointer>

class IrCodeExchange;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Twaitlearningnew;

// The IR code dialog of one code (the session's current_ir): pick its code from the IR
// code database, type it or learn it from a physical remote control, store it in the IR
// blaster ("IMPORTAR") and test it.
class Tconfirmirdbnew : public TFormDimBase, public IrCodeDialogView
{
    Q_OBJECT
public:
    Tconfirmirdbnew(PageServices services, IrCodeExchange &exchange, IrSignalSound &sound,
                    IrCatalogueSource catalogue, QWidget *parent = nullptr);
    ~Tconfirmirdbnew() override;

    IrCodeDialogWorkflow &workflow() { return m_workflow; }
    Twaitlearningnew *learningWait() const { return m_wait; }

    void cbMarcaChosen();
    void cbEquipamentoChosen();
    void cbModeloChosen();
    void cbBotaoChosen();
    void chkUsarToggled();
    void btnImportarClick();

    // IrCodeDialogView
    void setStatus(const QString &text) override;
    void setTestEnabled(bool enabled) override;
    void showLearntCode(const QString &code) override;
    void showLearningWait(int timeoutMs) override;
    void closeLearningWait() override;

    QLabel *lblMensagem = nullptr;
    QComboBox *cbMarca = nullptr;
    QComboBox *cbEquipamento = nullptr;
    QComboBox *cbModelo = nullptr;
    QComboBox *cbBotao = nullptr;
    QCheckBox *chkUsar = nullptr;
    QPlainTextEdit *mmoIR = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnAprender = nullptr;
    QPushButton *btnImportar = nullptr;
    QPushButton *btnTestar = nullptr;
    QPushButton *btnSair = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void closeDatabase();
    void clearLists();

    PageServices m_services;
    IrCatalogueSource m_catalogue;
    IrCodeDialogWorkflow m_workflow;
    QString sCodigoIR; // the code the record held when the dialog opened
    TIREquipamentos m_equipamentos;
    TIRModelos m_modelos;
    TIRFuncoes m_funcoes;
    QPointer<Twaitlearningnew> m_wait;
};
