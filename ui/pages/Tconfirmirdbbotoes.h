#pragma once

#include "model/IrCodeDatabaseRecords.h"
#include "ui/controls/TFormDimBase.h"
#include "ui/pages/IrCatalogueSource.h"

class IrCodesWorkflow;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The bulk import dialog: brand, equipment and model lists over the IR code database
// and the model's buttons in a check list; "IMPORTAR" makes a code of every ticked
// button while the IR blaster and the remote control have room.
class Tconfirmirdbbotoes : public TFormDimBase
{
    Q_OBJECT
public:
    Tconfirmirdbbotoes(IrCodesWorkflow &workflow, IrCatalogueSource catalogue,
                       QWidget *parent = nullptr);

    void cbMarcaChanged();
    void cbEquipamentoChanged();
    void cbModeloChanged();
    void btnImportarClick();

    QLabel *lblMensagem = nullptr;
    QComboBox *cbMarca = nullptr;
    QComboBox *cbEquipamento = nullptr;
    QComboBox *cbModelo = nullptr;
    QListWidget *clbIRs = nullptr;
    QPushButton *btnImportar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void clearBelow(QComboBox *list);

    IrCodesWorkflow &m_workflow;
    IrCatalogueSource m_catalogue;
    TIREquipamentos m_equipamentos;
    TIRModelos m_modelos;
    TIRFuncoes m_funcoes;
};
