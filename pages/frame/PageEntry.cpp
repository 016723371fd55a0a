/*
 * Works out what the window does on entering a page: which named controls show, whether a carousel
 * returns to its start, the arrows, and the remote-controls title. Counts skip rows with a
 * negative id, which are marked for deletion.
 */
#include "pages/frame/PageEntry.h"

#include "app/Messages.h"
#include "model/CameraRecords.h"
#include "model/CentralRecords.h"
#include "model/DeviceRecords.h"
#include "model/IrBlasterRecords.h"
#include "pages/frame/MainPages.h"

using namespace Qt::StringLiterals;

namespace {

// Rows of a table that are not marked for deletion (new rows count).
template <class Table>
int liveRows(const Table &table)
{
    int count = 0;
    for (int i = 0; i < table.Count(); ++i) {
        if (table.Items(i)->id >= 0)
            ++count;
    }
    return count;
}

} // namespace

QString controlesTitle(const Tiavs *iav)
{
    int codes = 0;
    // A null IAV gives 0 codes; otherwise the live IR codes of every channel are summed, e.g.
    // channels with 3 and 2 live codes give 5.
    if (iav) {
        for (int i = 0; i < iav->liavscanais.Count(); ++i)
            codes += liveRows(iav->liavscanais.Items(i)->liavsirs);
    }
    return LB_CONTROLES_REMOTOS + u" - "_s + LB_CODIGOS_IR + QString::number(codes);
}

PageEntry pageEntry(int index, const PageEntryContext &c)
{
    PageEntry e;
    // Controls that change a central's items need a current central that is also active.
    const bool centralActive = c.current_central && c.current_central->ativo;
    switch (index) {
    case MainPages::TabSheetLogin:
        e.focusUserName = true;
        e.visible = {{u"btnLoginCadastrese"_s, c.VersaoFull}};
        break;
    case MainPages::TabSheetCentrais:
        e.carouselToStart = true;
        e.visible = {{u"btnCentraisApagar"_s, c.VersaoFull},
                     {u"btnCentraisReconhecer"_s, c.VersaoFull},
                     {u"btnCentraisImportarConfiguracoesUsuario"_s, c.VersaoFull}};
        e.restoreCaption = true;
        break;
    case MainPages::TabSheetDispositivos:
        e.carouselToStart = true;
        e.leftArrow = false;
        // The right arrow shows only with more than four live devices, e.g. 5; with 4 devices or
        // no central it stays hidden.
        e.rightArrow = c.current_central && liveRows(c.current_central->ldispositivos) > 4;
        e.visible = {{u"btnDispositivosRegistrarCentral"_s, centralActive}};
        break;
    case MainPages::TabCortinas: {
        const int motors = c.current_dispositivo ? liveRows(c.current_dispositivo->lcargas) : 0;
        // Adding stops at limit_channel_mvx live motors, e.g. with a limit of 8, eight motors hide
        // both add buttons; adding several also needs use_pre_wizard_mvx.
        const bool canAdd = motors < c.limit_channel_mvx && centralActive;
        e.visible = {{u"btnCortinaApagar"_s, centralActive},
                     {u"btnCortinaAdicionar"_s, canAdd},
                     {u"btnCortinaAdicionarVarios"_s, canAdd && c.use_pre_wizard_mvx}};
        break;
    }
    case MainPages::TabSheetControles:
        e.carouselToStart = true;
        e.controlesTitle = controlesTitle(c.current_iav);
        break;
    case MainPages::TabSheetIR:
        e.carouselToStart = true;
        break;
    case MainPages::TabCameras:
        e.carouselToStart = true;
        e.leftArrow = false;
        e.rightArrow = c.current_central && liveRows(c.current_central->lcameras) > 4;
        break;
    case MainPages::TabSheetConfiguracoes:
        e.openWebPage = true;
        break;
    case MainPages::TabSheetConclusao:
        e.clearStatusText = true;
        break;
    case MainPages::tsAtualizarCadastro:
        e.visible = {{u"pnlAtualizacaoInformacoes"_s, false},
                     {u"btnAtualizacaoAtualizar"_s, false}};
        break;
    // Pages not listed, such as the IAV and registration pages, keep PageEntry's defaults.
    default:
        break;
    }
    return e;
}
