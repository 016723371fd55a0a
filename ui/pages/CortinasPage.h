#pragma once

#include "pages/radio/RadioMotorsView.h"
#include "pages/radio/RadioMotorsWorkflow.h"
#include "ui/pages/TfrmWizardSubstituicaoMVX.h"
#include "ui/pages/Torvin_cortina_adicionar_varios.h"
#include "ui/pages/Torvin_escolher_mvx.h"
#include "ui/pages/Torvin_wizard.h"

#include "ui/main/Page.h"
#include "ui/pages/PageBuilder.h"

#include <QObject>
#include <QPointer>

class BrandLook;
class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class TCargas;
class TImageListIcon;
class PageHost;
struct PictureLists;
class TPanelCarrossel;

// The controls of the radio motors page that the page uses itself.
struct CortinasSheet
{
    TPanelCarrossel *carousel = nullptr;
    QLabel *title = nullptr;
    QLabel *name = nullptr; // the transmitter's name after the title
    PageBuilder::SearchBox search;
    QPushButton *apagar = nullptr;
    QPushButton *adicionar = nullptr;
    QPushButton *adicionarVarios = nullptr;
    std::vector<NavigationButton> navigation;
};

// The radio motors page of the main window: the tiles of the opened transmitter's
// channels bound to the radio motors workflow, "ADICIONAR" (chooser and wizard),
// "ADICIONAR VÁRIOS" (bulk dialog), "APAGAR" with the tiles' delete markers (unpair
// wizard), the tiles' test buttons and icon chooser, the name filter, and the central's
// answer to "REGISTER MVX".
class CortinasPage : public QObject, public RadioMotorsView, public Page
{
    Q_OBJECT
public:
    CortinasPage(QWidget &sheet, PageHost &host, PageServices services, PictureLists &pictures,
                 const BrandLook &look);

    // Page
    void entered() override;
    std::vector<NavigationButton> navigation() const override { return m_sheet.navigation; }
    void clearSelection() override { hideSelectedCortina(); }

    RadioMotorsWorkflow &workflow() { return m_workflow; }

    void AdicionarCortinaClick();
    void btnCortinaAdicionarVariosClick();
    void RemoveSelectedCortinasClick();
    void hideSelectedCortina();
    void btnPesquisarCortinasClick();
    void TabCortinasShow();
    // "REGISTER MVX OK" shows "ADICIONAR", any other answer hides it.
    void radioMotorAnswer(bool ok);

    void CortinaAdicionarOutro(TCargas *channel);
    void ApagaItemCortina(TCargas *channel);
    void painelIconesCortina(QWidget *tile);
    void makeScrollBoxCortinas();

    // RadioMotorsView
    void makeScrollBoxCortinas(bool scrollToEnd) override;

    // The dialogs while they are shown (for tests).
    Torvin_wizard *wizard() const { return m_wizard; }
    Torvin_escolher_mvx *chooser() const { return m_chooser; }
    Torvin_cortina_adicionar_varios *bulkDialog() const { return m_bulk; }

    TPanelCarrossel *PanelCarrosselCortinas = nullptr;
    // The channel of the tile last pressed with the right or middle button in full mode:
    // the target of the replacement wizard.
    TCargas *objMVXSubstituicao = nullptr;
    // The tiles' context menu: "&Substituir dispositivo" opens the replacement wizard for
    // objMVXSubstituicao; shown only when the account's parameters allow it.
    QMenu *pmMVX = nullptr;
    QAction *pmiSubstituirMVX = nullptr;
    void pmiSubstituirMVXClick();
    TfrmWizardSubstituicaoMVX *replacementWizard() const { return m_replacementWizard; }

private:
    void showChooser();
    void showPair();
    TImageListIcon *iconListFor(int tipo) const;

    PageHost &m_host;
    PageServices m_services;
    PictureLists &m_pictures;
    RadioMotorsWorkflow m_workflow;
    CortinasSheet m_sheet;
    QLabel *m_title = nullptr;
    QLineEdit *m_search = nullptr;
    QPointer<Torvin_wizard> m_wizard;
    QPointer<Torvin_escolher_mvx> m_chooser;
    QPointer<Torvin_cortina_adicionar_varios> m_bulk;
    QPointer<TfrmWizardSubstituicaoMVX> m_replacementWizard;
};
