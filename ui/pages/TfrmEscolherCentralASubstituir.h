#pragma once

#include "pages/replacement/CentralReplacement.h"
#include "ui/controls/TFormDimBase.h"

#include <QList>

class QLabel;
class QListWidget;
class QPushButton;

// The chooser of the central that takes the place of the central being replaced; it
// stays open after a replacement until "SAIR".
class TfrmEscolherCentralASubstituir : public TFormDimBase
{
    Q_OBJECT
public:
    TfrmEscolherCentralASubstituir(CentralReplacement &replacement, QWidget *parent = nullptr);

    QLabel *lblTitulo = nullptr;
    QLabel *lblSubTitulo = nullptr;
    QListWidget *lstCentrais = nullptr;
    QPushButton *btnSubstituir = nullptr;
    QPushButton *btnSair = nullptr;

private:
    void fill();
    void btnSubstituirClick();

    CentralReplacement &m_replacement;
    QList<TCentral *> m_centrais;
};
