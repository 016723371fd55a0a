#pragma once

#include "model/DimmerCatalogue.h"
#include "pages/keypad/KeypadTuningWorkflow.h"
#include "pages/keypad/KeypadView.h"
#include "ui/controls/TFormDimBase.h"

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

// The keypad dimmer dialog: a dimmer kind for each of the device's two loads and a
// dimming speed, saved and tested on the device at once.
class Tconfirmboxkeypadfrm : public TFormDimBase, public KeypadView
{
    Q_OBJECT
public:
    Tconfirmboxkeypadfrm(PageServices services, const std::vector<DimmerCatalogueRow> &catalogue,
                         TDispositivos *dispositivo, QWidget *parent = nullptr);

    KeypadTuningWorkflow &workflow() { return m_workflow; }

    // The texts of the message table; the save button has a fixed text in Chinese.
    void SetTranslations(quint16 language);
    // Fills the boxes from the catalogue and the four speeds.
    void SetComboBoxes(const std::vector<DimmerCatalogueRow> &catalogue);

    // KeypadView
    void showInformacao(const QString &text) override;
    void hideInformacao() override;
    void startMessageTimer() override;
    void stopMessageTimer() override;

    QLabel *lblTitulo = nullptr;
    QLabel *lblCarga1 = nullptr;
    QLabel *lblCarga2 = nullptr;
    QLabel *lblVelocidadeDimmer = nullptr;
    QComboBox *cbbCarga1 = nullptr;
    QComboBox *cbbCarga2 = nullptr;
    QComboBox *cbbVelocidadeDimmerizacao = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblInformacao = nullptr;
    QTimer *tmrMensagem = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void fillLoadBoxes();
    void FormShow();
    void btnSalvarClick();

    KeypadTuningWorkflow m_workflow;
    DimmerSelections m_lists;
};
