/*
 * Checks that the window's pages, step bar and navigation all follow the page table. A fixture
 * appends one demo row before assembling the program. The tests then find the row's tab, its step
 * pictures and caption, its entry and exit calls, and its place in the frame's previous and next
 * order. A third test collects every navigation button the pages declare, compares them with a
 * fixed map and clicks two of them.
 */
#include "pages/frame/FrameView.h"
#include "pages/frame/MainFrameFlow.h"
#include "pages/frame/MainPages.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/PageKit.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/Page.h"
#include "ui/main/WindowFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Id of the added row; the tests look up the page, check the current page and follow the frame's
// order by it.
constexpr int kDemoPage = 40;

// A page added to the program by one class and one row of the table: a title and a
// button back to the centrals.
class DemoPage : public QObject, public Page
{
public:
    // Because it is parented to its sheet, the page object is destroyed together with the sheet;
    // its back button asks the host for the centrals page.
    DemoPage(QWidget &sheet, PageHost &host) : QObject(&sheet), m_host(host)
    {
        auto *title = new QLabel(u"DEMONSTRAÇÃO"_s, &sheet);
        title->setObjectName(u"LabelTituloDemo"_s);
        back = new QPushButton(u"VOLTAR"_s, &sheet);
        back->setObjectName(u"btnDemoVoltar"_s);
        back->move(0, 40);
        connect(back, &QPushButton::clicked, this,
                [this] { m_host.showPage(MainPages::TabSheetCentrais); });
    }

    // The counters let the tests check that showing the page and leaving it each call these
    // exactly once.
    void entered() override { ++timesEntered; }
    void left() override { ++timesLeft; }

    QPushButton *back = nullptr;
    int timesEntered = 0;
    int timesLeft = 0;

private:
    PageHost &m_host;
};

class PageTableTest : public LoopbackWindowTest
{
protected:
    void SetUp() override
    {
        // The row must be added before openWindow, because the table is handed to the assembly
        // there; the factory builds the page on the sheet the window supplies.
        pages.push_back(
            {kDemoPage, u"TabDemo"_s, u"Demo"_s, u"ImageNavDemo"_s, u"DEMO"_s,
             [](QWidget &sheet, PageKit &kit) -> Page * { return new DemoPage(sheet, kit.host); }});
        // Every request is answered with a 500, since these tests do not use the web services.
        openWindow([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
        });
        // The cast holds because this row's factory creates a DemoPage.
        demo = static_cast<DemoPage *>(window->page(kDemoPage));
    }

    // Step pictures are looked up by object name: the row's image name, or that name with Visitado
    // appended for the visited mark.
    PictureBox *stepPicture(const QString &name) const
    {
        return window->findChild<PictureBox *>(name);
    }

    DemoPage *demo = nullptr;
};

TEST_F(PageTableTest, AnAddedRowIsAPageWithAStepThatIsReachedAndLeft)
{
    ASSERT_TRUE(demo);
    // There is one tab per table row, and the added row becomes the last tab.
    EXPECT_EQ(window->pgcBody->count(), int(pages.size()));
    EXPECT_EQ(window->pgcBody->widget(window->pgcBody->count() - 1)->objectName(), u"TabDemo"_s);
    // The step bar has the new step after the others, with its caption.
    auto *caption = window->findChild<QLabel *>(u"ImageNavDemoCaption"_s);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), u"DEMO"_s);
    ASSERT_TRUE(stepPicture(u"ImageNavDemo"_s));
    // The caption's name is the row's image name plus Caption; lying to the right of the
    // conclusion step's caption places it after the other steps.
    EXPECT_GT(caption->x(), window->findChild<QLabel *>(u"ImageNavConclusaoCaption"_s)->x());

    window->show();
    // Showing the centrals page first makes it a visited step by the time the demo page is
    // entered.
    window->showPage(MainPages::TabSheetCentrais);
    window->showPage(kDemoPage);
    EXPECT_EQ(window->currentPageId(), kDemoPage);
    EXPECT_EQ(demo->timesEntered, 1);
    EXPECT_TRUE(stepPicture(u"ImageNavDemo"_s)->isVisible());
    EXPECT_TRUE(caption->property("active").toBool());
    // The centrals' step is ticked as visited.
    EXPECT_TRUE(stepPicture(u"ImageNavCentraisVisitado"_s)->isVisible());

    // The back button goes through the host; leaving hides the demo step's picture and shows its
    // visited picture instead.
    demo->back->click();
    EXPECT_EQ(window->currentPageId(), MainPages::TabSheetCentrais);
    EXPECT_EQ(demo->timesLeft, 1);
    EXPECT_FALSE(stepPicture(u"ImageNavDemo"_s)->isVisible());
    EXPECT_TRUE(stepPicture(u"ImageNavDemoVisitado"_s)->isVisible());
}

TEST_F(PageTableTest, TheFramesPreviousAndNextFollowTheTable)
{
    MainFrameFlow &flow = program->frame().flow();
    // Next from the update page reaches the added row, and next again wraps to the login page;
    // previous from the demo page returns to the update page.
    window->showPage(MainPages::tsAtualizarCadastro);
    flow.tab_next();
    EXPECT_EQ(window->currentPageId(), kDemoPage);
    flow.tab_next();
    EXPECT_EQ(window->currentPageId(), MainPages::TabSheetLogin);
    window->showPage(kDemoPage);
    flow.tab_prev();
    EXPECT_EQ(window->currentPageId(), MainPages::tsAtualizarCadastro);
}

// Which buttons of the program's pages move between pages and where each leads; the
// frame carries out their clicks.
TEST_F(PageTableTest, ThePagesNameTheirNavigationButtonsAndTheFrameFollowsTheirClicks)
{
    using A = NavigationAction;
    // The exact map of every page's navigation buttons; the demo page's back button is not
    // declared, so it is absent.
    const std::map<QString, A> expected = {
        {u"btnLoginCadastrese"_s, A::ShowCadastro},
        {u"btnLoginAtualizarCadastro"_s, A::ShowAtualizacao},
        {u"btnCadastroVoltar"_s, A::BackToLogin},
        {u"btnAtualizacaoVoltar"_s, A::BackToLogin},
        {u"btnCentraisVoltar"_s, A::PreviousPage},
        {u"btnDispositivosVoltar"_s, A::GoCentrais},
        {u"btnConclusaoInicio"_s, A::GoCentrais},
        {u"btnCortinaVoltar"_s, A::GoDispositivos},
        {u"btnIAVVoltar"_s, A::GoDispositivos},
        {u"btnIAVInicio"_s, A::GoDispositivos},
        {u"btnControlesVoltar"_s, A::GoDispositivos},
        {u"btnCameraVoltar"_s, A::GoDispositivos},
        {u"btnCameraInicio"_s, A::GoDispositivos},
        {u"btnDispositivosAvancar"_s, A::GoCameras},
        {u"btnCortinaAvancar"_s, A::GoCameras},
        {u"btnIAVAvancar"_s, A::GoCameras},
        {u"btnControlesAvancar"_s, A::GoCameras},
        {u"btnIRsAvancar"_s, A::GoCameras},
        {u"btnIRsVoltar"_s, A::PreviousPageButton},
        {u"btnConclusaoVoltar"_s, A::PreviousPageButton},
        {u"btnCameraAvancar"_s, A::NextPageButton},
        {u"btnDispositivosSync"_s, A::Sync},
        {u"btnCortinasSync"_s, A::Sync},
        {u"btnControlesSync"_s, A::Sync},
        {u"btnIRSSync"_s, A::Sync},
    };
    std::map<QString, A> named;
    for (const PageRow &row : window->pageTable()) {
        for (const NavigationButton &navigation : window->page(row.id)->navigation()) {
            // Emplace fails on a name already seen, so a button declared by two pages, or twice by
            // one page, is reported by its name.
            EXPECT_TRUE(named.emplace(navigation.button->objectName(), navigation.action).second)
                << navigation.button->objectName().toStdString();
        }
    }
    // Comparing the whole maps catches a missing button, an unexpected one and a changed action.
    EXPECT_EQ(named, expected);

    window->show();
    window->showPage(MainPages::TabSheetLogin);
    // The frame carries out the clicks: signing up opens the sign-up page, and its back button
    // returns to the login page.
    window->findChild<QPushButton *>(u"btnLoginCadastrese"_s)->click();
    EXPECT_EQ(window->currentPageId(), MainPages::TabCadastro);
    window->findChild<QPushButton *>(u"btnCadastroVoltar"_s)->click();
    EXPECT_EQ(window->currentPageId(), MainPages::TabSheetLogin);
}

} // namespace
