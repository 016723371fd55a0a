/*
 * Opens the assembled window for each brand code and each language section found in the message
 * table's file. For every shipped page, the radio wizard's steps, each EveryDialog entry, the
 * learning wait and a message box holding the longest message, it saves a picture under the build
 * directory and fails on any text that textFitFaults or unreadableTexts reports. Dialogs that run
 * their own event loop are inspected from a timer that whenShown re-arms until the dialog is
 * visible. radioChannel seeds the active central's database so the curtain page and its wizard
 * have a transmitter and channel to show.
 */
#include "tests/ui/TextFit.h"
#include "app/Messages.h"
#include "lan/CentralLink.h"
#include "lan/LanSide.h"
#include "model/EstruturaDeDados.h"
#include "pages/frame/MainPages.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/BrandedWindowTest.h"
#include "tests/ui/EveryDialog.h"
#include "ui/MainPageTable.h"
#include "ui/controls/PictureBox.h"
#include "ui/pages/CortinasPage.h"
#include "ui/pages/Torvin_wizard.h"
#include "ui/pages/Twaitlearningnew.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Bounds the page loop of EveryPageShowsItsTextsWhole: page indexes 0 up to this count are the
// ones shown and checked.
const int kShippedPages = int(mainPageTable().size());

// The assembled window in a brand (its software type) and a language of the message
// table: every page and the dialogs opened from them show their texts whole, and are
// saved as pictures for review.
class TextFitTest : public BrandedWindowTest,
                    public ::testing::WithParamInterface<std::tuple<QString, int>>
{
protected:
    // Every test of this fixture starts from the window opened for its own brand and language
    // pair, so the bodies only pick pages, dialogs or data.
    void SetUp() override
    {
        const auto &[sistema, lang] = GetParam();
        openBranded(sistema, lang, true);
    }

    // Builds the prefix of the picture names: sistema "0" gives kivo and any other value celora;
    // language 0 is pt, 1 is en, and any other section number stays as digits, e.g. ("1", 3) gives
    // celora-3.
    QString tag() const
    {
        const auto &[sistema, lang] = GetParam();
        return (sistema == u"0"_s ? u"kivo-"_s : u"celora-"_s) + (lang == 0 ? u"pt"_s
                                                                  : lang == 1
                                                                      ? u"en"_s
                                                                      : QString::number(lang));
    }

    // Saves the picture and reports every text of `widget` that does not fit or is hard
    // to read.
    void check(QWidget *widget, const QString &name)
    {
        // Lets pending layout and paint events run first, so the grab and the measurements see the
        // widget as it will be drawn.
        QApplication::processEvents();
        const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
        // mkpath also succeeds when the folder already exists, so each check can call it.
        QDir().mkpath(folder);
        widget->grab().save(u"%1/fit-%2-%3.png"_s.arg(folder, tag(), name));
        // Fit and contrast faults are joined into one list, so a single failure message shows both
        // kinds, one per indented line.
        const QStringList faults = textFitFaults(widget) + unreadableTexts(widget);
        EXPECT_TRUE(faults.isEmpty())
            << name.toStdString() << ":\n  " << faults.join(u"\n  "_s).toStdString();
    }

    // Runs `act` once the dialog that `find` answers is shown (dialogs run their own loops).
    void whenShown(std::function<QWidget *()> find, std::function<void()> act)
    {
        // The timer is parented to window and fires from whatever loop is running, including the
        // dialog's own; while find gives no dialog or a hidden one, it re-arms itself every 10 ms
        // for as long as the dialog does not appear.
        QTimer::singleShot(10, window, [this, find, act] {
            QWidget *dialog = find();
            if (dialog && dialog->isVisible()) {
                act();
                // A failed assertion leaves act early: close the dialog so the test ends.
                if (auto *modal = qobject_cast<QDialog *>(find()); modal && modal->isVisible())
                    modal->done(QDialog::Rejected);
            } else {
                whenShown(find, act);
            }
        });
    }

    // A radio transmitter with one curtain channel on the active central.
    TCargas *radioChannel()
    {
        // The transmitter is added under the fixture's active central in the session's current
        // database and made the session's current device before its single channel is returned.
        TBancoDados &db = *program->session().current_bancodados();
        TDispositivos *transmitter = db.addDevice(active);
        transmitter->id = 90;
        transmitter->tipo = 10;
        transmitter->mac = 1;
        transmitter->nome = u"MVX"_s;
        TCargas *channel = db.addLoad(transmitter);
        channel->canal = 1;
        channel->tipo_equipamento_mvx = 1;
        channel->nome = u"Cortina da sala de estar"_s;
        program->session().current_dispositivo = transmitter;
        return channel;
    }
};

TEST_P(TextFitTest, EveryPageShowsItsTextsWhole)
{
    for (int page = 0; page < kShippedPages; ++page) {
        show(page);
        // The picture name is the page index padded to two digits plus the page widget's object
        // name, e.g. page 3 named X gives 03-X.
        check(window, u"%1-%2"_s.arg(page, 2, 10, QLatin1Char('0'))
                          .arg(window->pgcBody->widget(page)->objectName()));
    }
}

TEST_P(TextFitTest, RadioWizardShowsItsTextsWholeAndNamesItsOwnButtons)
{
    TCargas *channel = radioChannel();
    CortinasPage &page = program->cortinasPage();
    // A lambda rather than a pointer, so each poll of whenShown reads whatever wizard the page
    // holds at that moment.
    const auto wizard = [&page]() -> QWidget * { return page.wizard(); };

    QStringList shown;
    // Armed before the call that opens the wizard, because the checks have to run from the
    // wizard's own loop; the act records the tab it lands on and rejects the wizard so the call
    // below can return.
    whenShown(wizard, [&] {
        Torvin_wizard *w = page.wizard();
        check(w, u"wizard-pair"_s);
        // The central answers "REGISTER MVX" while the pairing waits for it.
        pacer.onWait = [this](int) { emit program->lan().link().radioMotorAnswer(true); };
        emit w->imgReconhecerOK->clicked();
        // Cleared right after the click, so the central's answer is emitted only during this
        // pairing wait and not in later waits of the test.
        pacer.onWait = nullptr;
        shown << w->pgcWizard->currentWidget()->objectName();
        check(w, u"wizard-test"_s);
        w->reject();
    });
    page.CortinaAdicionarOutro(channel);

    QString information;
    QStringList answers;
    whenShown(wizard, [&] {
        Torvin_wizard *w = page.wizard();
        check(w, u"wizard-unpair"_s);
        emit w->imgDesparearOK->clicked();
        shown << w->pgcWizard->currentWidget()->objectName();
        check(w, u"wizard-confirm"_s);
        // The confirmation's lines are joined with spaces so each answer can be searched for in
        // the whole text, wherever it falls.
        for (QLabel *line : w->lblMovimentoInformacao)
            information += line->text() + u' ';
        for (PictureBox *button :
             {w->imgMovimentoSim, w->imgMovimentoNao, w->imgMovimentoDesparearOutro})
            answers << button->findChild<QLabel *>()->text();
        w->reject();
    });
    page.ApagaItemCortina(channel);
    // Pairing ends on TabTeste and unpairing on TabMovimento; an act that never ran leaves the
    // list shorter and fails here.
    EXPECT_EQ(shown, (QStringList{u"TabTeste"_s, u"TabMovimento"_s}));

    // The confirmation names each answer by the caption its button shows.
    ASSERT_EQ(answers.size(), 3);
    EXPECT_EQ(answers, (QStringList{BT_REINICIAR, BT_CONTINUAR, BT_DESPAREAR_OUTRO_DISPOSITIVO}));
    for (const QString &answer : answers)
        EXPECT_TRUE(information.contains(answer)) << answer.toStdString();
}

TEST_P(TextFitTest, RadioPageNamesItsTransmitterOnTheTitleLine)
{
    TCargas *channel = radioChannel();
    show(MainPages::TabCortinas);
    CortinasPage &page = program->cortinasPage();
    page.makeScrollBoxCortinas();
    const auto *title = window->findChild<QLabel *>(u"LabelTituloCortinas"_s);
    const auto *name = window->findChild<QLabel *>(u"TextNameCortinas"_s);
    // The name shares the title's top and starts at or after the end of the title's text as drawn
    // with the title's own font.
    EXPECT_EQ(name->y(), title->y());
    EXPECT_GE(name->x(), title->x() + title->fontMetrics().horizontalAdvance(title->text()));
    EXPECT_EQ(name->text(), u"MVX"_s);
    check(window, u"radio-page"_s);

    // A name longer than the room left is shortened, and whole in the tooltip.
    const QString longName = u"Transmissor MVX do segundo andar, ala norte, sala de reuniões"_s;
    // Renamed through the channel's parent device, the transmitter from radioChannel, then the box
    // is rebuilt so the name label is filled again.
    channel->dispositivo_pai->nome = longName;
    page.makeScrollBoxCortinas();
    EXPECT_NE(name->text(), longName);
    EXPECT_EQ(name->toolTip(), longName);
    check(window, u"radio-page-long-name"_s);
}

TEST_P(TextFitTest, LoginButtonStaysClearOfTheCardsEdge)
{
    show(MainPages::TabSheetLogin);
    const auto *card = window->findChild<QWidget *>(u"pnlLogin"_s);
    const auto *login = window->findChild<QWidget *>(u"btnLogin"_s);
    // geometry().bottom() is the button's last pixel row, top + height - 1, so the card's height
    // minus it is the room left below the button, which must be at least 12 pixels.
    EXPECT_GE(card->height() - login->geometry().bottom(), 12);
}

TEST_P(TextFitTest, LongTileNamesAreWrittenSmallerOrWholeInTheirTooltip)
{
    TBancoDados &db = *program->session().current_bancodados();
    const QStringList names = {u"Câmera 10.87.60.30"_s, u"Câmera 10.87.60.31"_s,
                               u"Novo botão do TV da sala de estar do segundo andar"_s, u"Tomada"_s,
                               u"Luz"_s};
    for (int i = 0; i < names.size(); ++i) {
        TDispositivos *device = db.addDevice(active);
        // Ids run 200 to 204 and macs 40 to 44, one per name, so each tile stands for a separate
        // device.
        device->id = 200 + i;
        device->mac = 40 + i;
        device->nome = names[i];
        device->tipo = 1;
        device->icones_id = 500;
    }
    program->dispositivosPage().makeScrollBoxDispositivos();
    show(MainPages::TabSheetDispositivos);
    check(window, u"long-names"_s);
    // Names that differ only at their end are told apart without hovering.
    QStringList whole;
    // Only shown edits with no tooltip count as written whole, since a cut name carries its full
    // text in the tooltip; the two camera names differ only in their last digit.
    for (const QLineEdit *edit : window->findChildren<QLineEdit *>(u"EditNome"_s)) {
        if (edit->isVisibleTo(window) && edit->toolTip().isEmpty())
            whole << edit->text();
    }
    EXPECT_TRUE(whole.contains(names[0]) && whole.contains(names[1]))
        << whole.join(u", "_s).toStdString();
}

TEST_P(TextFitTest, DialogsShowTheirTextsWhole)
{
    EveryDialog dialogs(*program, *client, pacer, *active);
    for (const EveryDialog::Entry &entry : dialogs.entries()) {
        // QPointer goes null if the dialog is deleted elsewhere meanwhile; deleting its data is
        // then a delete of null, which does nothing.
        QPointer<QDialog> dialog(entry.make());
        dialog->show();
        check(dialog, entry.name);
        dialog->hide();
        delete dialog.data();
    }
}

TEST_P(TextFitTest, LearningWaitShowsItsInstructionWhole)
{
    Twaitlearningnew wait(state.brandImages, window);
    wait.setTimeoutMs(60000);
    wait.open();
    check(&wait, u"ir-learning-wait"_s);
    EXPECT_EQ(wait.lblCaption->text(), MSG_LEARNING);
    wait.reject();
}

TEST_P(TextFitTest, MessageBoxShowsTheLongestMessageWhole)
{
    QString longest;
    // The strict comparison keeps the earlier entry on ties, so the first of the longest texts is
    // chosen.
    for (const MessageEntry &entry : messageTable()) {
        if (entry.text->size() > longest.size())
            longest = *entry.text;
    }
    // An empty table would leave an empty message, and the box would be checked with no text in
    // it.
    ASSERT_FALSE(longest.isEmpty());
    QMessageBox box(QMessageBox::Information, window->windowTitle(), longest, QMessageBox::Ok,
                    window);
    box.show();
    check(&box, u"message-longest"_s);
}

// The sections of the message table: one per language.
std::vector<int> tableLanguages()
{
    // Each line that holds only a bracketed number, trailing whitespace allowed (which also takes
    // a \r left by the split on \n), starts a section whose number is a language; a file that
    // cannot be opened gives an empty list.
    std::vector<int> languages;
    QFile file(TestPaths::dataDir() + u"/languages.ncs"_s);
    if (file.open(QIODevice::ReadOnly)) {
        static const QRegularExpression section(u"^\\[(\\d+)\\]\\s*$"_s);
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QRegularExpressionMatch match = section.match(QString::fromUtf8(line));
            if (match.hasMatch())
                languages.push_back(match.captured(1).toInt());
        }
    }
    return languages;
}

// Every pairing of the two sistema codes with the file's sections, e.g. three sections give six
// cases; the file is read when the suite is registered, before any test runs.
INSTANTIATE_TEST_SUITE_P(BothBrandsEveryLanguage, TextFitTest,
                         ::testing::Combine(::testing::Values(u"0"_s, u"1"_s),
                                            ::testing::ValuesIn(tableLanguages())));

} // namespace
