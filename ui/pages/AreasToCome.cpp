#include "ui/pages/AreasToCome.h"

#include "pages/frame/MainPages.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/PageBuilder.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

void buildCortinasSheet(QWidget *p)
{
    background(p, u"imgFundoCortinas"_s);
    title(p, u"LabelTituloCortinas"_s, u"CORTINAS CADASTRADAS"_s);
    carousel(p, u"PanelCarrosselCortinas"_s, u"ImageCarrosselCortinas"_s, 90, 300);
    buttonRow(p, {{u"btnCortinaVoltar"_s, u"VOLTAR"_s},
                  {u"btnCortinasSync"_s, u"SYNC"_s},
                  {u"btnCortinaAvancar"_s, u"AVANÇAR"_s}});
}

void buildIAVSheet(QWidget *p)
{
    background(p, u"imgFundoIAVS"_s);
    title(p, u"LabelTituloIAVs"_s, u"IR BLASTERS DISPONÍVEIS"_s);
    carousel(p, u"PanelCarrosselIAVs"_s, {}, 90, 300);
    buttonRow(p, {{u"btnIAVVoltar"_s, u"VOLTAR"_s},
                  {u"btnIAVInicio"_s, u"INÍCIO"_s},
                  {u"btnIAVAvancar"_s, u"AVANÇAR"_s}});
}

void buildControlesSheet(QWidget *p)
{
    background(p, u"imgFundoControles"_s);
    title(p, u"LabelTituloControles"_s, u"CONTROLES REMOTOS"_s);
    carousel(p, u"PanelCarrosselControles"_s, u"ImageCarrosselControles"_s, 90, 300);
    buttonRow(p, {{u"btnControlesVoltar"_s, u"VOLTAR"_s},
                  {u"btnControlesSync"_s, u"SYNC"_s},
                  {u"btnControlesAvancar"_s, u"AVANÇAR"_s}});
}

void buildIRsSheet(QWidget *p)
{
    background(p, u"imgFundoIRs"_s);
    title(p, u"LabelTituloIRs"_s, u"BOTÕES DE CONTROLE REMOTO"_s);
    carousel(p, u"PanelCarrosselIRs"_s, u"ImageCarrosselIRs"_s, 90, 300);
    buttonRow(p, {{u"btnIRsVoltar"_s, u"VOLTAR"_s},
                  {u"btnIRSSync"_s, u"SYNC"_s},
                  {u"btnIRsAvancar"_s, u"AVANÇAR"_s}});
}

void buildCamerasSheet(QWidget *p)
{
    background(p, u"imgFundoCameras"_s);
    title(p, u"LabelTituloCameras"_s, u"CÂMERAS"_s);
    carousel(p, u"PanelCarrosselCameras"_s, u"ImageCarrosselCameras"_s, 90, 300);
    buttonRow(p, {{u"btnCameraVoltar"_s, u"VOLTAR"_s},
                  {u"btnCameraInicio"_s, u"INÍCIO"_s},
                  {u"btnCameraAvancar"_s, u"AVANÇAR"_s}});
}

} // namespace

void buildAreasToCome(TMainEstrutura &window)
{
    QTabWidget *body = window.pgcBody;
    buildCortinasSheet(body->widget(MainPages::TabCortinas));
    buildIAVSheet(body->widget(MainPages::TabSheetIAV));
    buildControlesSheet(body->widget(MainPages::TabSheetControles));
    buildIRsSheet(body->widget(MainPages::TabSheetIR));
    buildCamerasSheet(body->widget(MainPages::TabCameras));
}
