#pragma once

#include "pages/replacement/RadioChannelReplacement.h"
#include "ui/controls/TFormDimBase.h"

class PictureBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// The replacement of the equipment on a radio channel: unpair the old equipment, watch
// the movement test, pair the new one. Starts on the unpair page.
class TfrmWizardSubstituicaoMVX : public TFormDimBase
{
    Q_OBJECT
public:
    TfrmWizardSubstituicaoMVX(PageServices services, TCargas *carga, QWidget *parent = nullptr);

    RadioChannelReplacement &workflow() { return m_workflow; }

    QStackedWidget *pgcWizard = nullptr;
    QWidget *TabDesparear = nullptr;
    QWidget *TabTeste = nullptr;
    QWidget *TabReconhecer = nullptr;
    QLabel *lblDesparearInformacaoTop = nullptr;
    QLabel *lblDesparearInformacaoBottom = nullptr;
    PictureBox *imgDesparear = nullptr;
    QPushButton *btnDesparearOK = nullptr;
    QLabel *lblTesteTitulo = nullptr;
    QLabel *lblTesteInformacao1 = nullptr;
    QLabel *lblTesteInformacao2 = nullptr;
    QPushButton *btnTesteEsquerda = nullptr;
    QPushButton *btnTesteDireita = nullptr;
    QLabel *lblReconhecerInformacaoTop = nullptr;
    QLabel *lblReconhecerInformacaoBottom = nullptr;
    PictureBox *imgReconhecer = nullptr;
    QPushButton *btnReconhecerOK = nullptr;

    // The test page is shown: the movement test runs with the answer buttons hidden.
    void TabTesteShow();

private:
    void desparearOk();
    void reconhecerOk();

    RadioChannelReplacement m_workflow;
};
