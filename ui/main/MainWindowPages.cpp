#include "ui/main/MainWindowPages.h"

#include "pages/frame/MainPages.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/ContentAnchors.h"
#include "ui/pages/PageBuilder.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

constexpr int kBodyTop = 150;
constexpr QSize kDesign(kWidth, kBodyTop + kBodyHeight);

// The banner spans the window: its picture stretched across, the logo at the left, the
// partner logo and the upload progress at the right; the step bar spans it too, its
// pictures and captions centred.
void buildBanner(QWidget *root, ContentAnchors *anchors)
{
    using Anchor = ContentAnchors::Anchor;
    auto *top = picture(root, u"ImageTop"_s, 0, 0, kWidth, 92);
    top->setExtendLeft(true);
    anchors->add(top, Anchor::Span, kDesign);
    auto *logo = picture(root, u"ImageLogoKivo"_s, 24, 10, 260, 72);
    logo->setProportional(true);
    label(root, u"lblMarca"_s, {}, 32, 14, 300, 44)->hide();
    label(root, u"lblMarcaSub"_s, {}, 34, 56, 300, 20)->hide();
    auto *partner = picture(root, u"ImageLogoVentrix"_s, kWidth - 224, 16, 200, 60);
    partner->setProportional(true);
    anchors->add(partner, Anchor::Right, kDesign);
    auto *sync = label(root, u"lblSincronizando"_s, {}, kWidth - 330, 66, 300, 22);
    sync->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sync->hide();
    anchors->add(sync, Anchor::Right, kDesign);

    const QList<QPair<QString, QString>> steps = {{u"ImageNavLogin"_s, u"LOGIN"_s},
                                                  {u"ImageNavCentrais"_s, u"CENTRAIS"_s},
                                                  {u"ImageNavDispositivos"_s, u"DISPOSITIVOS"_s},
                                                  {u"ImageNavCortinas"_s, u"CORTINAS"_s},
                                                  {u"ImageNavControles"_s, u"CONTROLES"_s},
                                                  {u"ImageNavIRs"_s, u"IRS"_s},
                                                  {u"ImageNavCameras"_s, u"CÂMERAS"_s},
                                                  {u"ImageNavConclusao"_s, u"CONCLUSÃO"_s}};
    auto *bar = named(new QFrame(root), u"pnlNavegacao"_s);
    bar->setGeometry(0, 92, kWidth, 58);
    anchors->add(bar, Anchor::Span, kDesign);
    const QSize barDesign = bar->size();
    const QRect pictureRect((kWidth - 760) / 2, 9, 760, 40);
    const auto barPicture = [&](const QString &name) {
        auto *p = picture(bar, name, pictureRect.x(), pictureRect.y(), pictureRect.width(),
                          pictureRect.height());
        p->setCenter(true);
        anchors->add(p, Anchor::Centre, barDesign);
        return p;
    };
    // The plain bar, seen on pages without a step of their own.
    barPicture(u"ImageNavFundo"_s);
    const int w = kWidth / int(steps.size());
    for (int i = 0; i < steps.size(); ++i) {
        // The step's caption shows through wherever the brand picture leaves room.
        auto *caption = label(bar, steps[i].first + u"Caption"_s, steps[i].second, i * w, 1, w, 56);
        caption->setAlignment(Qt::AlignCenter);
        caption->setProperty("role", u"step"_s);
        anchors->add(caption, Anchor::Centre, barDesign);
        // Each step picture shows the whole bar with its own step highlighted; they lie on
        // top of each other and the page shows its own.
        barPicture(steps[i].first);
    }
    // Over them, a tick for each step visited.
    for (const auto &step : steps)
        barPicture(step.first + u"Visitado"_s)->hide();
}

} // namespace

QTabWidget *buildMainWindowPages(QMainWindow *window)
{
    auto *root = named(new QWidget(window), u"pnlPrincipal"_s);
    // The design size is the smallest that shows every page whole; a larger window
    // centres the pages under the banner.
    root->setMinimumSize(kDesign);
    root->resize(kDesign);
    window->setCentralWidget(root);
    auto *anchors = new ContentAnchors(root);
    buildBanner(root, anchors);

    auto *body = named(new QTabWidget(root), u"pgcBody"_s);
    body->setGeometry(0, kBodyTop, kWidth, kBodyHeight);
    anchors->add(body, ContentAnchors::Anchor::Centre, kDesign);
    body->setDocumentMode(true);
    // The pages in index order; each page area fills its own.
    const QList<QPair<QString, QString>> sheets = {
        {u"TabSheetLogin"_s, u"Login"_s},
        {u"TabSheetCentrais"_s, u"Centrais"_s},
        {u"TabSheetDispositivos"_s, u"Dispositivos"_s},
        {u"TabCortinas"_s, u"Cortinas"_s},
        {u"TabSheetIAV"_s, u"IAVs"_s},
        {u"TabSheetControles"_s, u"Controles"_s},
        {u"TabSheetIR"_s, u"IRs"_s},
        {u"TabCameras"_s, {}},
        {u"TabSheetConfiguracoes"_s, u"Configurações"_s},
        {u"TabSheetConclusao"_s, u"Conclusão"_s},
        {u"TabCadastro"_s, u"Cadastro"_s},
        {u"tsAtualizarCadastro"_s, u"Atualização"_s},
    };
    static_assert(MainPages::Count == 12);
    for (const auto &[name, caption] : sheets)
        body->addTab(named(new QWidget, name), caption);
    return body;
}
