#include "ui/main/MainWindowPages.h"

#include "app/Messages.h"
#include "ui/BrandLook.h"
#include "ui/InterfaceImage.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/ContentAnchors.h"
#include "ui/main/PageTable.h"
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
void buildBanner(QWidget *root, ContentAnchors *anchors, const std::vector<PageStep> &steps,
                 const BrandLook &look, MainWindowWidgets &widgets)
{
    using Anchor = ContentAnchors::Anchor;
    auto *top = picture(root, u"ImageTop"_s, 0, 0, kWidth, 92);
    top->setExtendLeft(true);
    anchors->add(top, Anchor::Span, kDesign);
    auto *logo = picture(root, u"ImageLogoKivo"_s, 24, 10, 260, 72);
    logo->setProportional(true);
    auto *mark = label(root, u"lblMarca"_s, {}, 32, 14, 300, 44);
    auto *markSub = label(root, u"lblMarcaSub"_s, {}, 34, 56, 300, 20);
    mark->hide();
    markSub->hide();
    auto *partner = picture(root, u"ImageLogoVentrix"_s, kWidth - 224, 16, 200, 60);
    partner->setProportional(true);
    anchors->add(partner, Anchor::Right, kDesign);
    // Without a brand the logo is the interface's own picture, when there is one.
    DefineImageInterface(logo, u"img_logotop.png"_s);
    if (look.hasBrand()) {
        top->setPicture(look.picture(u"top_sistema"_s));
        logo->setPicture(look.picture(u"logo_sistema"_s));
        logo->setCenter(look.isKivo());
        partner->setCenter(true);
        partner->setVisible(look.isKivo());
        // Without a logo picture the banner shows the brand's name in text.
        mark->setText(look.isKivo() ? u"kivo"_s : u"CELORA"_s);
        markSub->setText(look.isKivo() ? u"Software de Configuração"_s
                                       : u"Smart Living by Orvin"_s);
        mark->setVisible(logo->picture().isNull());
        markSub->setVisible(logo->picture().isNull());
    }
    auto *sync = label(root, u"lblSincronizando"_s, MSG_SINCRONIZANDO, kWidth - 330, 66, 300, 22);
    sync->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sync->hide();
    widgets.syncProgress = sync;
    anchors->add(sync, Anchor::Right, kDesign);

    auto *bar = named(new QFrame(root), u"pnlNavegacao"_s);
    bar->setGeometry(0, 92, kWidth, 58);
    anchors->add(bar, Anchor::Span, kDesign);
    const QSize barDesign = bar->size();
    const QRect pictureRect((kWidth - 760) / 2, 9, 760, 40);
    const auto barPicture = [&](const QString &name, const QString &key) {
        auto *p = picture(bar, name, pictureRect.x(), pictureRect.y(), pictureRect.width(),
                          pictureRect.height());
        p->setCenter(true);
        if (look.hasBrand())
            p->setPicture(look.picture(key));
        anchors->add(p, Anchor::Centre, barDesign);
        clearsFocusOnClick(p);
        return p;
    };
    // The plain bar, seen on pages without a step of their own.
    barPicture(u"ImageNavFundo"_s, u"menu_fundo"_s);
    const int w = kWidth / int(steps.size());
    for (int i = 0; i < int(steps.size()); ++i) {
        // The step's caption shows through wherever the brand picture leaves room.
        auto *caption =
            label(bar, steps[i].picture + u"Caption"_s, steps[i].caption, i * w, 1, w, 56);
        caption->setAlignment(Qt::AlignCenter);
        caption->setProperty("role", u"step"_s);
        anchors->add(caption, Anchor::Centre, barDesign);
        // Each step picture shows the whole bar with its own step highlighted; they lie on
        // top of each other and the page shows its own.
        widgets.steps.push_back(
            {barPicture(steps[i].picture, BrandLook::stepKey(steps[i].picture)), nullptr, caption});
    }
    // Over them, a tick for each step visited.
    for (size_t i = 0; i < steps.size(); ++i) {
        widgets.steps[i].visited =
            barPicture(steps[i].picture + u"Visitado"_s,
                       BrandLook::stepKey(steps[i].picture) + u"_visitado"_s);
        widgets.steps[i].visited->hide();
    }
}

} // namespace

MainWindowWidgets buildMainWindowPages(QMainWindow *window, const PageTable &table,
                                       const BrandLook &look)
{
    auto *root = named(new QWidget(window), u"pnlPrincipal"_s);
    // The design size is the smallest that shows every page whole; a larger window
    // centres the pages under the banner.
    root->setMinimumSize(kDesign);
    root->resize(kDesign);
    window->setCentralWidget(root);
    auto *anchors = new ContentAnchors(root);
    MainWindowWidgets widgets;
    buildBanner(root, anchors, pageSteps(table).steps, look, widgets);

    auto *body = named(new QTabWidget(root), u"pgcBody"_s);
    body->setGeometry(0, kBodyTop, kWidth, kBodyHeight);
    anchors->add(body, ContentAnchors::Anchor::Centre, kDesign);
    body->setDocumentMode(true);
    for (const PageRow &row : table)
        body->addTab(named(new QWidget, row.tab), row.tabCaption);
    widgets.body = body;
    return widgets;
}
