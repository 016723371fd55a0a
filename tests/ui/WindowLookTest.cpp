/*
 * Checks the branded main window's look for two brands, each described by a Look holding its
 * sistema code, its name and two colours of the navigation bar. CaptionsTest grabs every shipped
 * page in both brands and both languages and measures each shown push button's caption against the
 * style's content rectangle. WindowLookTest samples pixels and widget geometry: the centrals
 * strip's background, the login form's alignment, the navigation bar's ticks and highlight at
 * computed circle centres, translated captions and brand pictures, message boxes, and the wait
 * pop-up's animation and cancel button. Tests that inspect a message box arm a zero-delay timer
 * before the showMessage call, so the inspection runs inside the box's loop and then closes it.
 */
#include "pages/frame/MainPages.h"
#include "tests/ui/BrandedWindowTest.h"
#include "tests/ui/TextFit.h"
#include "ui/MainPageTable.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/TfrmAbout.h"
#include "ui/pages/PageBuilder.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Bounds the page loop of CaptionsTest: page indexes 0 up to this count are shown, saved and
// measured.
const int kShippedPages = int(mainPageTable().size());

// One brand's parameters: the sistema code passed to openBranded, the name used in picture files
// and in the printed test case, and the exact colours the navigation tests compare single pixels
// against.
struct Look
{
    QString sistema;
    QString brand;
    QColor accent; // of the navigation bar's steps
    QColor bar;    // the navigation bar's plain background
};

// Lets gtest print a Look parameter as its brand name instead of a dump of the struct's bytes.
void PrintTo(const Look &look, std::ostream *out)
{
    *out << look.brand.toStdString();
}

const Look kKivo{u"0"_s, u"kivo"_s, QColor(0x2f, 0x9b, 0xd6), QColor(0x26, 0x34, 0x41)};
const Look kCelora{u"1"_s, u"celora"_s, QColor(0x00, 0xa3, 0x9a), QColor(Qt::white)};

QString pageName(TMainEstrutura *window, int page)
{
    return window->pgcBody->widget(page)->objectName();
}

// Where a widget lies in the window's picture.
QRect inWindow(const QWidget *widget, const QWidget *window)
{
    // mapTo gives the widget's top-left corner relative to window through any depth of nesting;
    // with the widget's size this is the rectangle to sample in a grab of window.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

void waitFor(int ms)
{
    // Lets events, paints and timers run for ms milliseconds, then returns; the timer's context is
    // the loop, so it cannot fire after the loop is gone.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The span of the shown buttons of a page, in page coordinates.
QRect shownSpan(QWidget *page, const QStringList &names)
{
    // Starts null, and uniting a null rectangle with another gives the other, so the first shown
    // button sets the span; hidden buttons add nothing.
    QRect span;
    for (const QString &name : names) {
        auto *button = page->findChild<QPushButton *>(name);
        // isVisibleTo(page) judges visibility relative to the page, so the span is right even
        // while the page itself is not the one on screen.
        if (button->isVisibleTo(page))
            span |= QRect(button->mapTo(page, QPoint(0, 0)), button->size());
    }
    return span;
}

class WindowLookTest : public BrandedWindowTest, public ::testing::WithParamInterface<Look>
{
protected:
    // The centre of a step's circle on the navigation bar, in the window.
    QPoint stepCircle(int step) const
    {
        // 666/7 spaces the eight steps evenly: step 0 lies at x 47, step 1 at 47 + 95 = 142, step
        // 7 at 47 + 666 = 713; multiplying before dividing keeps each step's rounding under one
        // pixel.
        const auto *bar = window->findChild<PictureBox *>(u"ImageNavLogin"_s);
        // The circles sit 47 pixels in from the bar's ends, 13 from its top; 7 is within
        // the circle and clear of its number or tick.
        return bar->mapTo(window, QPoint(47 + step * 666 / 7, 7));
    }
};

// Every page in both brands and both languages, saved for review under the platform's
// name (offscreen, or xcb for the real window under Xvfb); every caption of a shown push
// button fits inside the button's padding.
class CaptionsTest : public BrandedWindowTest,
                     public ::testing::WithParamInterface<std::tuple<Look, int>>
{};

TEST_P(CaptionsTest, EveryPageShowsEveryCaptionWhole)
{
    const auto &[look, lang] = GetParam();
    // Each case opens its own window, with language 0 or 1 taken from the parameter.
    openBranded(look.sistema, lang, true);
    const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(folder);
    for (int page = 0; page < kShippedPages; ++page) {
        show(page);
        const QString name = pageName(window, page);
        // E.g. offscreen, kivo, language 0 and page 3 named X give
        // look-offscreen-kivo-pt-03-X.png; any language other than 0 is named en, which covers the
        // two languages instantiated.
        const QString file = u"%1/look-%2-%3-%4-%5-%6.png"_s
                                 .arg(folder, QGuiApplication::platformName(), look.brand,
                                      lang == 0 ? u"pt"_s : u"en"_s)
                                 .arg(page, 2, 10, QLatin1Char('0'))
                                 .arg(name);
        window->grab().save(file);
        // Under a display server, also what the screen shows of the window.
        if (QGuiApplication::platformName() == u"xcb"_s) {
            // Runs the event loop for 300 ms so the screen holds the painted page before
            // grabWindow reads it.
            waitFor(300);
            // chopped(4) drops the .png ending, so the screen picture is saved beside the window's
            // own under the same name.
            window->screen()->grabWindow(window->winId()).save(file.chopped(4) + u"-screen.png"_s);
        }
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            // Buttons not shown within the window and icon-only buttons with no caption are
            // skipped.
            if (!button->isVisibleTo(window) || button->text().isEmpty())
                continue;
            // The option is filled as for painting this button, so SE_PushButtonContents gives the
            // area left inside the style's frame and padding.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            int needed = button->fontMetrics().horizontalAdvance(button->text());
            // An icon adds its width and 4 more pixels, e.g. a caption of 80 pixels with a
            // 16-pixel icon needs 100 pixels of room.
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            EXPECT_LE(needed, room.width())
                << name.toStdString() << " " << button->objectName().toStdString() << " \""
                << button->text().toStdString() << "\"";
            // A content width equal to the button's own would mean no padding was subtracted, and
            // the check above would then pass a caption touching the button's edges.
            EXPECT_LT(room.width(), button->width()) << "no padding taken into account";
        }
    }
}

// Two brands times two languages give four cases, each walking every shipped page.
INSTANTIATE_TEST_SUITE_P(BothBrandsBothLanguages, CaptionsTest,
                         ::testing::Combine(::testing::Values(kKivo, kCelora),
                                            ::testing::Values(0, 1)));

TEST_P(WindowLookTest, StripFillsItsPanel)
{
    openBranded(GetParam().sistema, 0, true);
    show(MainPages::TabSheetCentrais);
    auto *strip = window->findChild<TPanelCarrossel *>(u"PanelCarrosselCentrais"_s);
    ASSERT_EQ(strip->ScrollBoxCarrossel->tileCount(), 2);
    const QImage shot = window->grab().toImage();
    const QRect area = inWindow(strip->ScrollBoxCarrossel->viewport(), window);
    // Left of the first tile and right of the last one the strip shows one colour.
    const QColor left = shot.pixelColor(area.left() + 2, area.center().y());
    const QColor right = shot.pixelColor(area.right() - 2, area.center().y());
    EXPECT_EQ(left, right) << left.name().toStdString() << " " << right.name().toStdString();
}

TEST_P(WindowLookTest, LoginLabelsAndShownButtonsAreInPlace)
{
    openBranded(GetParam().sistema, 0, false);
    show(MainPages::TabSheetLogin);
    const QImage shot = window->grab().toImage();
    for (const auto &[labelName, boxName] :
         {std::pair{u"lblLoginNome"_s, u"EditUsuario"_s}, {u"lblLoginSenha"_s, u"EditSenha"_s}}) {
        const QRect label = inWindow(window->findChild<QLabel *>(labelName), window);
        const QRect box = inWindow(window->findChild<QLineEdit *>(boxName), window);
        // Each label is flush left with its box and wholly above it with at most 6 pixels between,
        // e.g. a label bottom at 100 passes with a box top at 106 and fails at 107; its text needs
        // a contrast ratio of at least 4.5.
        EXPECT_EQ(label.left(), box.left()) << labelName.toStdString();
        EXPECT_LT(label.bottom(), box.top()) << labelName.toStdString();
        EXPECT_LE(box.top() - label.bottom(), 6) << labelName.toStdString();
        EXPECT_GE(textContrast(shot, label), 4.5) << labelName.toStdString();
    }
    // The refusal of a login is not cut off by the login box.
    const auto *valida = window->findChild<QLabel *>(u"lblValidaLogin"_s);
    // geometry is in the parent's coordinates and rect() starts at 0,0, so this asks for the whole
    // label to lie inside its parent.
    EXPECT_TRUE(valida->parentWidget()->rect().contains(valida->geometry()));

    // Buttons hidden in normal mode leave the shown ones centred, and come back centred.
    const QStringList login = {u"btnLoginCadastrese"_s, u"btnLoginRecuperarSenha"_s,
                               u"btnLoginAtualizarCadastro"_s};
    const QStringList centrais = {u"btnCentraisVoltar"_s, u"btnCentraisApagar"_s,
                                  u"btnCentraisReconhecer"_s,
                                  u"btnCentraisImportarConfiguracoesUsuario"_s};
    // Shows the page first so its layout and hidden buttons are current, then returns the
    // horizontal centre of the shown buttons in page coordinates.
    const auto centre = [this](int page, const QStringList &names) {
        show(page);
        return shownSpan(window->pgcBody->widget(page), names).center().x();
    };
    // The 1-pixel tolerance absorbs the integer rounding of the span's centre and of kWidth / 2.
    EXPECT_NEAR(centre(MainPages::TabSheetLogin, login), PageBuilder::kWidth / 2, 1);
    EXPECT_TRUE(window->findChild<QPushButton *>(login[0])->isHidden());
    EXPECT_NEAR(centre(MainPages::TabSheetCentrais, centrais), PageBuilder::kWidth / 2, 1);
    EXPECT_TRUE(window->findChild<QPushButton *>(centrais[1])->isHidden());

    show(MainPages::TabSheetLogin);
    // With VersaoFull set and the step after the admin code dialog replayed, the first login
    // button is expected shown again, and both button rows must still be centred with it.
    state.VersaoFull = true;
    program->frame().afterAdminCodeDialog();
    QApplication::processEvents();
    EXPECT_FALSE(window->findChild<QPushButton *>(login[0])->isHidden());
    EXPECT_NEAR(centre(MainPages::TabSheetLogin, login), PageBuilder::kWidth / 2, 1);
    EXPECT_NEAR(centre(MainPages::TabSheetCentrais, centrais), PageBuilder::kWidth / 2, 1);
}

TEST_P(WindowLookTest, NavigationTicksVisitedStepsAndHighlightsTheShownPage)
{
    const Look &look = GetParam();
    openBranded(look.sistema, 0, true);
    for (const int page :
         {MainPages::TabSheetCentrais, MainPages::TabSheetDispositivos, MainPages::TabCameras})
        show(page);
    QImage shot = window->grab().toImage();
    // Login, centrals and devices ticked, cameras highlighted, the steps skipped plain.
    const bool marked[8] = {true, true, true, false, false, false, true, false};
    for (int step = 0; step < 8; ++step) {
        // The comparison is exact: a tick or a highlight has to put the accent colour at the
        // sampled point, and any other colour there counts as unmarked.
        EXPECT_EQ(shot.pixelColor(stepCircle(step)) == look.accent, marked[step])
            << "cameras page, step " << step;
    }
    // A skipped step must show the bar's own background, not merely some colour other than the
    // accent.
    EXPECT_EQ(shot.pixelColor(stepCircle(4)), look.bar);
    EXPECT_TRUE(window->findChild<PictureBox *>(u"ImageNavCameras"_s)->isVisible());

    // The configuration page has no step of its own: only the ticks of the visited steps.
    show(MainPages::TabSheetConfiguracoes);
    shot = window->grab().toImage();
    for (int step = 0; step < 8; ++step) {
        EXPECT_EQ(shot.pixelColor(stepCircle(step)) == look.accent, marked[step])
            << "configuration page, step " << step;
    }
    // The last step, also unvisited, keeps the bar's background while the configuration page is
    // shown.
    EXPECT_EQ(shot.pixelColor(stepCircle(7)), look.bar);

    // Back on the login page the installer starts over.
    show(MainPages::TabSheetLogin);
    show(MainPages::TabSheetCentrais);
    shot = window->grab().toImage();
    // After login and then centrals, steps 2 to 7 must all be plain again; steps 0 and 1 are left
    // unchecked since both were just visited.
    for (int step = 2; step < 8; ++step)
        EXPECT_EQ(shot.pixelColor(stepCircle(step)), look.bar) << "step " << step;
}

// Each page builds its controls with the captions of the program's language and the
// brand's pictures, and so does the window its banner, step bar and wait pop-up.
TEST_P(WindowLookTest, EveryPageBuildsItsControlsTranslatedAndInTheBrandsLook)
{
    const Look &look = GetParam();
    // Language 1, so each expected caption below is read from the message table in the second
    // language.
    openBranded(look.sistema, 1, true);
    const std::vector<std::pair<QString, QString>> captions = {
        {u"lblSincronizando"_s, MSG_SINCRONIZANDO},
        {u"lblLoginNome"_s, LB_NOME_LOGIN},
        {u"btnLoginRecuperarSenha"_s, BT_REC_SENHA},
        {u"btnCentraisVoltar"_s, BT_VOLTAR},
        {u"pmiAlterarIDCentral"_s, MSG_ALTERAR_ORDEM},
        {u"LabelTituloDispositivos"_s, LB_DISPOSITIVOS_DISPONIVEIS},
        {u"pmiIAVs"_s, LB_IR_BLASTERS_DISPONIVEIS},
        {u"btnCortinaAdicionarVarios"_s, BT_ADICIONAR_VARIOS},
        {u"btnIAVInicio"_s, BT_INICIO},
        {u"btnControlesApagarTudo"_s, BT_APAGAR_TUDO},
        {u"btnIRSSync"_s, BT_SYNC},
        {u"LabelTituloCameras"_s, LB_CAMERAS},
        {u"btnConfiguracaoRecarregar"_s, BT_RECARREGAR_PAGINA},
        {u"btnConclusaoEnviarConfiguracoes"_s, BT_ENVIAR_CONFIGURACOES},
        {u"lblCep"_s, LB_CEP},
        {u"btnAtualizacaoBuscarUsuario"_s, BT_PROCURAR_USUARIO},
    };
    for (const auto &[name, text] : captions) {
        // Stops on an empty expected text, since an empty caption would otherwise match a control
        // whose text is empty too.
        ASSERT_FALSE(text.isEmpty()) << name.toStdString();
        QObject *control = window->findChild<QObject *>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        // Read through the text property, so labels, buttons and any other object exposing that
        // property are compared the same way.
        EXPECT_EQ(control->property("text").toString(), text) << name.toStdString();
    }

    const auto picture = [this](const QString &name) {
        return window->findChild<PictureBox *>(name)->picture();
    };
    QStringList pictures = {u"ImageLogoKivo"_s, u"ImageTop"_s, u"ImageNavFundo"_s, u"btnLogin"_s,
                            u"ImageLogin"_s};
    for (const QString &step : {u"Login"_s, u"Centrais"_s, u"Dispositivos"_s, u"Cortinas"_s,
                                u"Controles"_s, u"IRs"_s, u"Cameras"_s, u"Conclusao"_s})
        pictures << u"ImageNav"_s + step << u"ImageNav"_s + step + u"Visitado"_s;
    // ImageEnvioConclusao is checked only for sistema "0".
    if (look.sistema == u"0"_s)
        pictures << u"ImageEnvioConclusao"_s;
    for (const QString &name : pictures)
        EXPECT_FALSE(picture(name).isNull()) << name.toStdString();
    EXPECT_FALSE(window->frmAbout()->imgAnimacao->picture().isNull());

    for (const QString &list :
         {u"Dispositivos"_s, u"Cortinas"_s, u"Controles"_s, u"BotoesControles"_s}) {
        for (const QString &button : {u"btnPesquisar"_s + list, u"btnLimpar"_s + list}) {
            auto *shown = window->findChild<QPushButton *>(button);
            // The search and clear buttons of the four lists must be icon-only: an icon and an
            // empty caption.
            EXPECT_FALSE(shown->icon().isNull()) << button.toStdString();
            EXPECT_TRUE(shown->text().isEmpty()) << button.toStdString();
        }
    }
    // Kivo's strips have its background and arrows; every strip has the same width.
    for (const QString &name : {u"Centrais"_s, u"Dispositivos"_s, u"Cortinas"_s, u"Controles"_s,
                                u"IRs"_s, u"Cameras"_s}) {
        auto *strip = window->findChild<TPanelCarrossel *>(u"PanelCarrossel"_s + name);
        EXPECT_EQ(strip->width(), 697) << name.toStdString();
        // The strip's background picture is null exactly when the brand is not sistema "0"; only
        // that brand is also asked for arrow pictures.
        EXPECT_EQ(strip->ImageFundo->picture().isNull(), look.sistema != u"0"_s)
            << name.toStdString();
        if (look.sistema == u"0"_s) {
            EXPECT_FALSE(strip->SetaEsquerda().isNull()) << name.toStdString();
            EXPECT_FALSE(strip->SetaDireita().isNull()) << name.toStdString();
        }
    }
}

TEST_P(WindowLookTest, MessageBoxesAreReadableWithPlainButtons)
{
    recordMessages = false;
    openBranded(GetParam().sistema, 0, true);
    double contrast = 0;
    bool buttonIcons = true;
    // Armed before showMessage, with zero delay, so it fires from inside the box's loop: it
    // samples the box, then accepts it so showMessage returns.
    QTimer::singleShot(0, window, [&] {
        auto *box = window->findChild<QMessageBox *>();
        ASSERT_NE(box, nullptr);
        const QImage shot = box->grab().toImage();
        shot.save(TestPaths::buildDir() + u"/screenshots/look-%1-%2-message.png"_s.arg(
                                              QGuiApplication::platformName(), GetParam().brand));
        const auto *text = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
        // inWindow here maps the label into the box's coordinates, matching the box's own grab.
        contrast = textContrast(shot, inWindow(text, box));
        buttonIcons = !box->button(QMessageBox::Ok)->icon().isNull();
        box->accept();
    });
    window->showMessage(u"Não foi possível comunicar com o servidor."_s, MessageIcon::Error,
                        MessageButtons::Ok, {});
    EXPECT_GE(contrast, 4.5);
    EXPECT_FALSE(buttonIcons);
}

// The brand's animations (the wait pop-up's, the conclusion page's) run only while they
// can be seen, instead of decoding frames all the time the program runs.
TEST_P(WindowLookTest, AnimationsRunOnlyWhileShown)
{
    openBranded(GetParam().sistema, 0, true);
    TfrmAbout *about = window->frmAbout();
    auto *movie = about->imgAnimacao->findChild<QMovie *>();
    if (!movie)
        GTEST_SKIP() << "this brand's wait animation is a still picture";
    // Not running before the wait is shown, running once it is and events are processed, and
    // paused or stopped again after closeWait.
    EXPECT_NE(movie->state(), QMovie::Running);
    window->showWait(u"Aguarde"_s);
    QApplication::processEvents();
    EXPECT_EQ(movie->state(), QMovie::Running);
    window->closeWait();
    QApplication::processEvents();
    EXPECT_NE(movie->state(), QMovie::Running);
}

// The wait pop-up of a wait the user may cancel: its CANCELAR button fits under the text,
// beside the detail line, and shows when it has the focus.
TEST_P(WindowLookTest, TheCancellableWaitPopUpShowsItsButton)
{
    openBranded(GetParam().sistema, 0, true);
    TfrmAbout *about = window->frmAbout();
    window->showCancellableWait(MSG_AGUARDANDO_CENTRAL.arg(active->nome));
    window->setWaitDetail(MSG_TEMPO_ESPERA.arg(4).arg(15));
    // Activated so the pop-up takes keyboard input, which the Tab test below relies on.
    about->activateWindow();
    QApplication::processEvents();
    auto *button = about->findChild<QPushButton *>(u"btnCancelarEspera"_s);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), LB_CANCELAR);
    // Compared as joined strings, so a failure prints the faults themselves.
    EXPECT_EQ(textFitFaults(about).join(u"\n"_s).toStdString(), "");
    EXPECT_EQ(unreadableTexts(about).join(u"\n"_s).toStdString(), "");
    EXPECT_FALSE(button->geometry().intersects(about->Text1->geometry()));
    EXPECT_FALSE(button->geometry().intersects(about->Detail->geometry()));

    const QString shot =
        TestPaths::buildDir() + u"/screenshots/look-%1-%2-wait-cancellable"_s.arg(
                                    QGuiApplication::platformName(), GetParam().brand);
    about->grab().save(shot + u".png"_s);
    // Tab reaches the button, and the focus shows on it.
    button->clearFocus();
    const QImage plain = button->grab().toImage();
    // Tab sent to the pop-up moves the focus to its next focusable child, which has to be the
    // button.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(about, &tab);
    QApplication::processEvents();
    EXPECT_TRUE(button->hasFocus());
    EXPECT_NE(button->grab().toImage(), plain) << "no visible focus";
    about->grab().save(shot + u"-focus.png"_s);
    window->closeWait();
}

// The buttons read the message table's captions in the program's language, the icon is
// drawn for the screen instead of the style's small bitmaps, and Escape gives the answer
// that changes nothing.
TEST_P(WindowLookTest, MessageBoxesSpeakTheProgramsLanguageWithDrawnIcons)
{
    recordMessages = false;
    openBranded(GetParam().sistema, 0, true);
    const struct
    {
        int lang;
        MessageButtons buttons;
        MessageIcon icon;
        QStringList captions;
        MessageAnswer onEscape;
    } cases[] = {
        {0, MessageButtons::YesNo, MessageIcon::Question, {u"SIM"_s, u"NÃO"_s}, MessageAnswer::No},
        {0,
         MessageButtons::YesNoCancel,
         MessageIcon::Question,
         {u"SIM"_s, u"NÃO"_s, u"CANCELAR"_s},
         MessageAnswer::Cancel},
        {0, MessageButtons::Ok, MessageIcon::Error, {u"OK"_s}, MessageAnswer::Ok},
        {1, MessageButtons::YesNo, MessageIcon::Warning, {u"YES"_s, u"NO"_s}, MessageAnswer::No},
        {1,
         MessageButtons::OkCancel,
         MessageIcon::Information,
         {u"OK"_s, u"CANCEL"_s},
         MessageAnswer::Cancel},
    };
    const QString shots = TestPaths::buildDir() + u"/screenshots/"_s;
    QDir().mkpath(shots);
    int shot = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.captions.join(u' ').toStdString());
        TranslateMessages(c.lang);
        QStringList captions;
        QImage icon;
        QImage styleIcon;
        qreal iconRatio = 0;
        QTimer::singleShot(0, window, [&] {
            auto *box = window->findChild<QMessageBox *>();
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *button : box->buttons())
                captions.append(button->text());
            icon = box->iconPixmap().toImage();
            iconRatio = box->iconPixmap().devicePixelRatio();
            const QStyle::StandardPixmap standard[] = {
                QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion};
            // standard is indexed by the icon's value minus 1, so MessageIcon values 1 to 4 have
            // to correspond to information, warning, critical and question in that order; the
            // style's icon is rendered at the box icon's device-independent size so the two images
            // compare.
            styleIcon = box->style()
                            ->standardIcon(standard[static_cast<int>(c.icon) - 1], nullptr, box)
                            .pixmap(box->iconPixmap().deviceIndependentSize().toSize())
                            .toImage();
            box->grab().save(shots + u"look-%1-message-%2.png"_s.arg(GetParam().brand).arg(++shot));
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Escape closes the box with its escape answer, which showMessage returns and onEscape
            // names for each case.
            QApplication::sendEvent(box, &escape);
        });
        const MessageAnswer answer =
            window->showMessage(LB_CONFIRMAR_SAIDA_SEM_SYNC, c.icon, c.buttons, u""_s);
        // Both lists are sorted, so only the set of captions counts and not the order the style
        // lays the buttons out in.
        captions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(captions, expected);
        EXPECT_EQ(answer, c.onEscape);
        ASSERT_FALSE(icon.isNull());
        // The icon must be drawn at the window's device pixel ratio, e.g. 2 on a dense screen,
        // rather than scaled up from a ratio of 1.
        EXPECT_EQ(iconRatio, window->devicePixelRatioF());
        // Converted to one format before comparing, so only drawn pixels can differ; a box icon
        // equal to the style's bitmap fails.
        EXPECT_NE(icon.convertToFormat(QImage::Format_ARGB32),
                  styleIcon.convertToFormat(QImage::Format_ARGB32));
    }
    // Puts the messages back in language 0, since the loop left them in the last case's language.
    TranslateMessages(0);
}

// Two cases, one per brand; each test picks its own language when it opens the window.
INSTANTIATE_TEST_SUITE_P(BothBrands, WindowLookTest, ::testing::Values(kKivo, kCelora));

} // namespace
