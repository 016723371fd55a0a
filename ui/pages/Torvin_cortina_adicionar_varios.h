#pragma once

#include "ui/controls/TFormDimBase.h"

#include <functional>

class QPushButton;
class QSpinBox;
class RadioMotorsWorkflow;

// The bulk dialog: toggles for curtain, lamp, controller and plug, one quantity for each
// pressed type, and "IMPORTAR", which creates the channels without pairing them.
class Torvin_cortina_adicionar_varios : public TFormDimBase
{
    Q_OBJECT
public:
    Torvin_cortina_adicionar_varios(RadioMotorsWorkflow &workflow, QWidget *parent = nullptr);

    void btnImportarClick();

    QPushButton *btnCortina = nullptr;
    QPushButton *btnLampada = nullptr;
    QPushButton *btnControlador = nullptr;
    QPushButton *btnTomada = nullptr;
    QSpinBox *speValor = nullptr;
    QPushButton *btnImportar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RadioMotorsWorkflow &m_workflow;
};
