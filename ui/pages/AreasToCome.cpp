/*
 * Dresses three existing tab pages of the main window with a background, a title, an empty
 * carousel strip and a row of buttons, using the PageBuilder helpers. A table of AreaPage entries
 * drives one loop, so each page's look lives in a single entry. No button gets an action here.
 */
#include "ui/pages/AreasToCome.h"

#include "pages/frame/MainPages.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/PageBuilder.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// What a page of an area to come shows: its background, title, empty strip and buttons.
struct AreaPage
{
    // The tab index in window.pgcBody that this entry dresses, taken from MainPages.
    int index;
    QString background;
    QString titleName;
    QString titleText;
    QString carouselName;
    QString carouselPicture;
    // Pairs of object name and caption, handed to buttonRow in left-to-right order.
    QList<QPair<QString, QString>> buttons;
};

} // namespace

void buildAreasToCome(TMainEstrutura &window)
{
    const AreaPage pages[] = {
        {MainPages::TabSheetIAV,
         u"imgFundoIAVS"_s,
         u"LabelTituloIAVs"_s,
         u"IR BLASTERS DISPONÍVEIS"_s,
         u"PanelCarrosselIAVs"_s,
         {},
         {{u"btnIAVVoltar"_s, u"VOLTAR"_s},
          {u"btnIAVInicio"_s, u"INÍCIO"_s},
          {u"btnIAVAvancar"_s, u"AVANÇAR"_s}}},
        {MainPages::TabSheetControles,
         u"imgFundoControles"_s,
         u"LabelTituloControles"_s,
         u"CONTROLES REMOTOS"_s,
         u"PanelCarrosselControles"_s,
         u"ImageCarrosselControles"_s,
         {{u"btnControlesVoltar"_s, u"VOLTAR"_s},
          {u"btnControlesSync"_s, u"SYNC"_s},
          {u"btnControlesAvancar"_s, u"AVANÇAR"_s}}},
        {MainPages::TabSheetIR,
         u"imgFundoIRs"_s,
         u"LabelTituloIRs"_s,
         u"BOTÕES DE CONTROLE REMOTO"_s,
         u"PanelCarrosselIRs"_s,
         u"ImageCarrosselIRs"_s,
         {{u"btnIRsVoltar"_s, u"VOLTAR"_s},
          {u"btnIRSSync"_s, u"SYNC"_s},
          {u"btnIRsAvancar"_s, u"AVANÇAR"_s}}},
    };
    for (const AreaPage &page : pages) {
        QWidget *p = window.pgcBody->widget(page.index);
        background(p, page.background);
        title(p, page.titleName, page.titleText);
        // The 90 and 300 are the same strip arguments that the cameras and centrals pages pass.
        carousel(p, page.carouselName, page.carouselPicture, 90, 300);
        // The buttons buttonRow returns are dropped, so their clicks are connected to nothing.
        buttonRow(p, page.buttons);
    }
}
