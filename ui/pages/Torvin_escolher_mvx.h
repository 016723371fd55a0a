#pragma once

#include "ui/controls/TFormDimBase.h"

class QPushButton;

// The equipment-type chooser before a pairing: curtain, lamp, controller or plug. A
// choice closes it with the type; "FECHAR" closes it with none.
class Torvin_escolher_mvx : public TFormDimBase
{
    Q_OBJECT
public:
    explicit Torvin_escolher_mvx(QWidget *parent = nullptr);

    // The type chosen, or 0 after "FECHAR".
    int chosen() const { return m_chosen; }

    QPushButton *btnCortina = nullptr;
    QPushButton *btnLampada = nullptr;
    QPushButton *btnControlador = nullptr;
    QPushButton *btnTomada = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    int m_chosen = 0;
};
