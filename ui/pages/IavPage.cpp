#include "ui/pages/IavPage.h"

#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "model/IrBlasterRecords.h"
#include "pages/frame/MainPages.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/PageHost.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/IrTiles.h"
#include "ui/pages/PageBuilder.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

constexpr int kTileTop = 57;

TPanelCarrossel *buildIavSheet(QWidget *p)
{
    background(p, u"imgFundoIAVS"_s);
    title(p, u"LabelTituloIAVs"_s, u"IR BLASTERS DISPONÍVEIS"_s);
    auto *strip = carousel(p, u"PanelCarrosselIAVs"_s, {}, 90, 300);
    buttonRow(p, {{u"btnIAVVoltar"_s, u"VOLTAR"_s},
                  {u"btnIAVInicio"_s, u"INÍCIO"_s},
                  {u"btnIAVAvancar"_s, u"AVANÇAR"_s}});
    return strip;
}

} // namespace

IavPage::IavPage(QWidget &sheet, PageHost &host, PageServices services)
    : QObject(&host.widget()), m_host(host), m_services(services), m_workflow(services, *this)
{
    PanelCarrosselIAVs = buildIavSheet(&sheet);
}

void IavPage::makeScrollBoxIAVs()
{
    TVexAdvScrollBox *strip = PanelCarrosselIAVs->ScrollBoxCarrossel;
    destroyTiles(strip);
    PanelCarrosselIAVs->ImageSetaEsquerda->hide();
    PanelCarrosselIAVs->ImageSetaDireita->setVisible(m_workflow.rightArrow());
    int sumWidth = 0;
    for (Tiavs *blaster : m_workflow.blastersForTiles()) {
        auto *tile = new TIAVsGatewayIconPanel(blaster, strip->contents());
        tile->setObjectName(u"iav_"_s + QString::number(blaster->mac));
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(blaster->nome);
        tile->SetColor(m_services.state.settings.sistema);
        tile->setImageName(u"blaster.png"_s);
        QObject::connect(tile, &TPanelIcon::OnDblClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ScrollBoxIAVsOnClick(static_cast<Tiavs *>(data));
        });
        QObject::connect(tile, &TPanelIcon::excluirClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ApagaItemControle(static_cast<Tiavs *>(data));
        });
        QObject::connect(tile, &TPanelIcon::OnSave, [tile](QWidget *, TIdObject *data) {
            if (!tile->created)
                return;
            auto *row = static_cast<Tiavs *>(data);
            row->nome = tile->Text();
            row->modificado = true;
        });
        tile->show();
        blaster->carousel_item = tile;
        tile->created = true;
    }
}

void IavPage::openRemoteControls()
{
    m_host.showPage(MainPages::TabSheetControles);
}

void IavPage::entered()
{
    makeScrollBoxIAVs();
}
