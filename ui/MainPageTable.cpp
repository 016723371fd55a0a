/*
 * Builds the table of the desktop program's pages. Each row holds a page id, the sheet's name, a
 * caption, the picture name of its step on the step bar and that step's title, plus a factory that
 * builds the page on its sheet from the shared PageKit. Rows with the same picture and title share
 * one step, so login, registration and update show as one step, and IAVs and controls as another.
 * The last two rows read pages made by earlier rows through kit.made, so their order must be kept.
 */
#include "ui/MainPageTable.h"

#include "app/RunState.h"
#include "lan/LanCameraLink.h"
#include "lan/LanSide.h"
#include "pages/centrals/ServiceCentralsCloud.h"
#include "pages/frame/MainPages.h"
#include "ui/BrandLook.h"
#include "ui/PageKit.h"
#include "ui/pages/AccountPages.h"
#include "ui/pages/CamerasPage.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/ConclusaoPage.h"
#include "ui/pages/ConfiguracaoPage.h"
#include "ui/pages/ControlesPage.h"
#include "ui/pages/CortinasPage.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/pages/IavPage.h"
#include "ui/pages/IrsPage.h"
#include "ui/pages/LoginPage.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

PageTable mainPageTable()
{
    using namespace MainPages;
    // These two picture names are used by several rows, so each is written once here.
    const QString login = u"ImageNavLogin"_s;
    const QString controles = u"ImageNavControles"_s;
    return {
        {TabSheetLogin, u"TabSheetLogin"_s, u"Login"_s, login, u"LOGIN"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             // Each factory gets the sheet widget the page is built on and the kit of shared
             // services and settings. The page it returns is what kit.made.page gives for the
             // row's id.
             return new LoginPage(sheet, kit.host, kit.services.ui, kit.state, kit.session,
                                  kit.account, kit.services.trace, kit.pictures, kit.look);
         }},
        {TabSheetCentrais, u"TabSheetCentrais"_s, u"Centrais"_s, u"ImageNavCentrais"_s,
         u"CENTRAIS"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             return new CentraisPage(sheet, kit.host, kit.services, kit.centralsCloud, kit.account,
                                     kit.look);
         }},
        {TabSheetDispositivos, u"TabSheetDispositivos"_s, u"Dispositivos"_s,
         u"ImageNavDispositivos"_s, u"DISPOSITIVOS"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             return new DispositivosPage(sheet, kit.host, kit.services, kit.dimmers, kit.look);
         }},
        {TabCortinas, u"TabCortinas"_s, u"Cortinas"_s, u"ImageNavCortinas"_s, u"CORTINAS"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             return new CortinasPage(sheet, kit.host, kit.services, kit.pictures, kit.look);
         }},
        // The IR blasters belong to the step of the remote controls.
        {TabSheetIAV, u"TabSheetIAV"_s, u"IAVs"_s, controles, u"CONTROLES"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             return new IavPage(sheet, kit.host, kit.services, kit.look);
         }},
        {TabSheetControles, u"TabSheetControles"_s, u"Controles"_s, controles, u"CONTROLES"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             return new ControlesPage(sheet, kit.host, kit.services, kit.look);
         }},
        {TabSheetIR, u"TabSheetIR"_s, u"IRs"_s, u"ImageNavIRs"_s, u"IRS"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             return new IrsPage(sheet, kit.host, kit.services, kit.irCatalogue, kit.pictures,
                                kit.look);
         }},
        {TabCameras,
         u"TabCameras"_s,
         {},
         u"ImageNavCameras"_s,
         u"CÂMERAS"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             // This row leaves the caption empty but keeps a step. The configuration row below
             // does the opposite, with a caption and no step.
             return new CamerasPage(sheet, kit.host, kit.services, kit.cameraLink, kit.look);
         }},
        // The web configuration is a detour of the centrals page, without a step.
        {TabSheetConfiguracoes,
         u"TabSheetConfiguracoes"_s,
         u"Configurações"_s,
         {},
         {},
         [](QWidget &sheet, PageKit &kit) -> Page * {
             // Unlike most rows, no brand look is passed here. The page gets the central download
             // and local backup services instead.
             return new ConfiguracaoPage(sheet, kit.host, kit.services, kit.downloads, kit.backup);
         }},
        {TabSheetConclusao, u"TabSheetConclusao"_s, u"Conclusão"_s, u"ImageNavConclusao"_s,
         u"CONCLUSÃO"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             // The conclusion page takes its transport, link and transfer from the LAN side,
             // grouped with the UI and pacer, plus the software type from the settings.
             LanSide &lan = kit.lan;
             return new ConclusaoPage(
                 sheet, kit.host, kit.status, kit.session,
                 {kit.services.ui, kit.services.pacer, lan.transport(), lan.link(), lan.transfer()},
                 {kit.state.settings.sistema}, kit.look);
         }},
        // Registration and update are reached from the login page and belong to its step;
        // one account area makes both.
        {TabCadastro, u"TabCadastro"_s, u"Cadastro"_s, login, u"LOGIN"_s,
         [](QWidget &sheet, PageKit &kit) -> Page * {
             // The login row comes earlier in the table and its factory makes a LoginPage, which
             // this cast depends on. The account area uses that page's recovery button.
             auto &login = *static_cast<LoginPage *>(kit.made.page(TabSheetLogin));
             // One AccountPages object builds both this sheet and the update row's sheet, which is
             // fetched here by its id.
             return new AccountPages(sheet, kit.made.sheet(tsAtualizarCadastro), kit.host,
                                     kit.services.ui, *login.recoveryButton(), kit.session,
                                     kit.account, AccountPages::Settings::of(kit.state));
         }},
        {tsAtualizarCadastro, u"tsAtualizarCadastro"_s, u"Atualização"_s, login, u"LOGIN"_s,
         [](QWidget &, PageKit &kit) -> Page * {
             // Makes nothing new. It ignores its own sheet and hands back the update page already
             // held by the account area of the previous row, so this row must stay after
             // TabCadastro.
             return &static_cast<AccountPages *>(kit.made.page(TabCadastro))->updatePage();
         }},
    };
}
