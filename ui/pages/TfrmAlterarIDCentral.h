#pragma once

#include "ui/controls/TFormDimBase.h"

class QLabel;
class QSpinBox;

// The order dialog of a central: the sending order 1..99.
class TfrmAlterarIDCentral : public TFormDimBase
{
    Q_OBJECT
public:
    TfrmAlterarIDCentral(int ordem, QWidget *parent = nullptr);
    int ordem() const;

    QLabel *lblTextMSG = nullptr;
    QSpinBox *seIdCentral = nullptr;
};
