#pragma once

#include "pages/ir/IrCodeDialogWorkflow.h"
#include "pages/ir/IrCodesWorkflow.h"
#include "pages/ir/IrPageViews.h"
#include "ui/pages/IrCatalogueSource.h"
#include "ui/pages/Tconfirmirdbbotoes.h"
#include "ui/pages/Tconfirmirdbnew.h"

#include "ui/main/Page.h"

#include <QObject>
#include <QPointer>

#include <memory>

class BrandLook;
class IrCodeExchange;
class QLabel;
class QLineEdit;
class QPushButton;
class PageHost;
struct PictureLists;
class TPanelCarrossel;
class Tiavsirs;

// The IR codes page: the tiles of the current remote control's codes, "ADICIONAR",
// "ADICIONAR VÁRIOS" (bulk import), "APAGAR" with the delete markers, the name filter,
// and on each tile the icon chooser, the IR code dialog and learning.
class IrsPage : public QObject, public IrCodesView, public Page
{
    Q_OBJECT
public:
    IrsPage(QWidget &sheet, PageHost &host, PageServices services, IrCatalogueSource catalogue,
            PictureLists &pictures, const BrandLook &look);

    // Page
    void entered() override;
    std::vector<NavigationButton> navigation() const override { return m_navigation; }
    void clearSelection() override { hideSelectedIR(); }
    void left() override;
    ~IrsPage() override;

    IrCodesWorkflow &workflow() { return m_workflow; }
    IrCodeExchange &exchange() { return *m_exchange; }
    // The learning signal; the default sounds the desktop's bell.
    void setSound(IrSignalSound *sound);

    void TabSheetIRShow();
    void AdicionarIRClick();
    void btnIRsAdicionarVariosClick();
    void RemoveSelectedIRClick();
    void hideSelectedIR();
    void btnPesquisarBotoesControlesClick();
    void bancodadosCodigoIr(Tiavsirs *code);
    void aprenderCodigoIr(Tiavsirs *code);

    // IrCodesView
    void makeScrollBoxIAVsCanaisIRs(bool scrollToEnd) override;

    // The dialogs while they are shown (for tests).
    Tconfirmirdbnew *codeDialog() const { return m_codeDialog; }
    Tconfirmirdbbotoes *bulkDialog() const { return m_bulk; }

    TPanelCarrossel *PanelCarrosselIRs = nullptr;

private:
    void makeTiles(bool filtered);

    PageHost &m_host;
    std::vector<NavigationButton> m_navigation;
    PageServices m_services;
    IrCatalogueSource m_catalogue;
    PictureLists &m_pictures;
    IrCodesWorkflow m_workflow;
    std::unique_ptr<IrCodeExchange> m_exchange;
    std::unique_ptr<IrSignalSound> m_bell;
    IrSignalSound *m_sound = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_remoteName = nullptr;
    QPushButton *m_adicionar = nullptr;
    QPushButton *m_adicionarVarios = nullptr;
    QPointer<Tconfirmirdbnew> m_codeDialog;
    QPointer<Tconfirmirdbbotoes> m_bulk;
};
