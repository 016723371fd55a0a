/*
 * Runs keyboard checks over the branded window for both brands, sistema 0 and 1, in language 0 and
 * full mode. pressOn sends a key press and release straight to a widget and then processes events;
 * press aims them at whichever widget holds the application focus. The tests check Tab order along
 * each page's button row and through every dialog built by EveryDialog. They also check which
 * button Enter presses and that Escape closes each dialog, the focus behaviour of the radio
 * wizard's picture buttons, and that clicks on backgrounds clear the focus.
 */
#include "lan/CentralLink.h"
#include "lan/LanSide.h"
#include "pages/frame/MainPages.h"
#include "tests/ui/BrandedWindowTest.h"
#include "tests/ui/EveryDialog.h"
#include "ui/controls/PictureBox.h"
#include "ui/pages/CortinasPage.h"
#include "ui/pages/Torvin_wizard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// The test parameter is the sistema passed to openBranded.
class KeyboardTest : public BrandedWindowTest, public ::testing::WithParamInterface<QString>
{
protected:
    void SetUp() override
    {
        openBranded(GetParam(), 0, true);
        // Activating the window lets focus changes take effect, which the focus checks below rely
        // on.
        window->activateWindow();
        QApplication::processEvents();
    }

    void press(int key) { pressOn(QApplication::focusWidget(), key); }

    static void pressOn(QWidget *target, int key)
    {
        ASSERT_NE(target, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }
};

// The controls of `dialog` that Tab stops at, in reading order: rows from top to bottom
// (controls whose middles are within half a height of each other share a row), each row
// from left to right.
QList<QWidget *> readingOrder(QWidget *dialog)
{
    // A widget is a stop when its focus policy includes Tab, it would be visible within the
    // dialog, it is enabled and it has no focus proxy.
    QList<QWidget *> stops;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(dialog) && w->isEnabled() &&
            !w->focusProxy())
            stops << w;
    }
    // Maps each widget's position into the dialog's coordinates, so widgets under different
    // parents can be compared.
    const auto place = [dialog](QWidget *w) {
        return QRect(w->mapTo(dialog, QPoint()), w->size());
    };
    std::stable_sort(stops.begin(), stops.end(), [&](QWidget *a, QWidget *b) {
        const QRect ra = place(a);
        const QRect rb = place(b);
        // Two controls share a row when twice the gap between their centres is less than the
        // smaller height. With heights 20 and 30, centres at y 100 and 108 give 16 < 20, so the
        // left one comes first. At y 112 the result is 24, so the higher one comes first.
        if (std::abs(ra.center().y() - rb.center().y()) * 2 < std::min(ra.height(), rb.height()))
            return ra.x() < rb.x();
        return ra.center().y() < rb.center().y();
    });
    return stops;
}

// Compares by object names so that a failing expectation prints readable lists.
QStringList names(const QList<QWidget *> &widgets)
{
    QStringList list;
    for (const QWidget *w : widgets)
        list << w->objectName();
    return list;
}

TEST_P(KeyboardTest, TabWalksThePagesButtonsLeftToRightShowingWhereTheFocusIs)
{
    for (const int page :
         {MainPages::TabSheetCentrais, MainPages::TabSheetDispositivos, MainPages::TabCameras}) {
        show(page);
        QList<QPushButton *> row;
        // Only the visible buttons under the page's buttonRow count, sorted by x, since
        // findChildren does not return them in screen order.
        for (QPushButton *button : window->pgcBody->widget(page)
                                       ->findChild<QWidget *>(u"buttonRow"_s)
                                       ->findChildren<QPushButton *>()) {
            if (button->isVisibleTo(window))
                row << button;
        }
        std::sort(row.begin(), row.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
        ASSERT_GE(row.size(), 2) << page;

        // The picture is grabbed before the focus is set, so a focused button that looks the same
        // fails the test.
        const QImage plain = row.first()->grab().toImage();
        row.first()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_NE(row.first()->grab().toImage(), plain) << "no visible focus on page " << page;
        // Each Tab must move the focus to the next button on the right.
        for (int i = 1; i < row.size(); ++i) {
            press(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), row[i])
                << page << ": " << row[i]->objectName().toStdString();
        }
    }
}

// Counts clicks through a connection the test adds itself.
TEST_P(KeyboardTest, EnterPressesTheFocusedButton)
{
    show(MainPages::TabSheetDispositivos);
    auto *button = window->findChild<QPushButton *>(u"btnPesquisarDispositivos"_s);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, window, [&clicks] { ++clicks; });
    button->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    // A policy of exactly TabFocus means the button takes the focus from the keyboard but not from
    // a mouse click.
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
}

// Every dialog: Tab walks its controls in reading order, Enter as it opens presses its
// main action (none where an answer needs thought, never a deletion) and Escape closes it.
TEST_P(KeyboardTest, DialogsFollowTheirLayoutAndAnswerEnterAndEscape)
{
    // An empty name means Enter must press no button at all. The assertion below requires every
    // dialog to appear here exactly once, so a new dialog needs a new entry.
    const std::map<QString, QString> enterPresses = {
        {u"radio-chooser"_s, u"btnCortina"_s},
        {u"radio-bulk"_s, u"btnImportar"_s},
        {u"password-recovery"_s, u"btnEnviar"_s},
        {u"central-order"_s, u"btnOK"_s},
        {u"device-wait"_s, u"btnCancelar"_s},
        {u"ir-code"_s, u"btnImportar"_s},
        {u"ir-bulk"_s, u"btnImportar"_s},
        {u"ir-delete-all"_s, u"btnFechar"_s},
        {u"camera-address"_s, u"btnCameraAlterar"_s},
        {u"keypad-dimmer"_s, u"btnSalvar"_s},
        {u"import"_s, {}}, // Enter in the user name goes on to the password
        {u"replace-central"_s, u"btnSubstituir"_s},
        {u"replace-ir-errors"_s, u"btnEditar"_s},
        {u"replace-radio-unpair"_s, u"btnDesparearOK"_s},
        {u"replace-radio-test"_s, {}},
        {u"replace-radio-pair"_s, u"btnReconhecerOK"_s},
        {u"firmware-confirm"_s, u"btnSim"_s},
        {u"firmware-progress"_s, {}},
        {u"firmware-success"_s, u"btnFechar"_s},
        {u"firmware-failure"_s, u"btnFechar"_s},
    };
    EveryDialog dialogs(*program, *client, pacer, *active);
    for (const EveryDialog::Entry &entry : dialogs.entries()) {
        SCOPED_TRACE(entry.name.toStdString());
        ASSERT_EQ(enterPresses.count(entry.name), 1u);
        // The QPointer becomes null if the dialog deletes itself, as the error list does when
        // closed.
        QPointer<QDialog> dialog(entry.make());
        dialog->show();
        QApplication::processEvents();
        // Keeps the widget that had the focus as the dialog opened, before the Tab walk moves the
        // focus; Enter is sent there later.
        QWidget *first = dialog->focusWidget();

        const QList<QWidget *> stops = readingOrder(dialog);
        QList<QWidget *> walked;
        // Tab is sent to whichever widget holds the focus after each step. The walk must visit the
        // stops in the order readingOrder computed.
        if (!stops.isEmpty()) {
            stops.first()->setFocus(Qt::TabFocusReason);
            walked << dialog->focusWidget();
            for (int i = 1; i < stops.size(); ++i) {
                pressOn(dialog->focusWidget(), Qt::Key_Tab);
                walked << dialog->focusWidget();
            }
        }
        EXPECT_EQ(names(walked), names(stops));

        // Which button Enter presses, with the buttons' own work held back.
        QString pressed;
        // Drops every existing clicked receiver so a press runs none of the dialog's work, then
        // records which button was pressed. The expected button is enabled so that a disabled
        // state cannot hide the default button.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
            QObject::connect(button, &QPushButton::clicked, dialog,
                             [&pressed, button] { pressed = button->objectName(); });
            if (button->objectName() == enterPresses.at(entry.name))
                button->setEnabled(true);
        }
        // Falls back to the dialog itself when nothing had the focus on opening.
        QWidget *target = first ? first : dialog.data();
        target->setFocus(Qt::TabFocusReason);
        pressOn(target, Qt::Key_Return);
        EXPECT_EQ(pressed, enterPresses.at(entry.name));

        pressOn(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), Qt::Key_Escape);
        // Escape must close the dialog, whether it hides or deletes itself.
        EXPECT_TRUE(!dialog || !dialog->isVisible());
        // Deleting through a null QPointer deletes a null pointer, which does nothing.
        delete dialog.data();
    }
}

// The radio wizard's picture buttons: the page's OK has the focus and shows it with a frame,
// Tab reaches it, Space presses it and the next page's OK takes the focus; Enter presses
// that one.
TEST_P(KeyboardTest, PictureButtonsShowTheFocusAndAnswerSpaceAndEnter)
{
    // Adds a radio transmitter with one channel, made current, so that CortinaAdicionarOutro opens
    // the wizard for it.
    TBancoDados &db = *program->session().current_bancodados();
    TDispositivos *transmitter = db.addDevice(active);
    transmitter->tipo = 10;
    transmitter->mac = 1;
    TCargas *channel = db.addLoad(transmitter);
    channel->canal = 1;
    channel->tipo_equipamento_mvx = 1;
    program->session().current_dispositivo = transmitter;
    CortinasPage &page = program->cortinasPage();

    QStringList pages;
    int accepted = 0;
    int tries = 0;
    // act is queued before CortinaAdicionarOutro because the results are read only after that call
    // returns. The timer fires while the wizard is open, and act re-queues itself every 10 ms, up
    // to 200 tries, until the wizard is the active window.
    std::function<void()> act = [&] {
        Torvin_wizard *w = page.wizard();
        // The focus lands once the wizard has become the active window, which may come
        // a little after it is shown.
        const bool ready = w && w->isVisible() && w->isActiveWindow();
        if (!ready && ++tries < 200) {
            QTimer::singleShot(10, window, act);
            return;
        }
        ASSERT_TRUE(w && w->isVisible());
        QObject::connect(w, &QDialog::accepted, window, [&accepted] { ++accepted; });
        PictureBox *ok = w->imgReconhecerOK;
        EXPECT_TRUE(ok->hasFocus());
        const QImage framed = ok->grab().toImage();
        // Moving the focus to the back button must change OK's picture, and tabbing back must
        // restore exactly the framed picture.
        w->imgReconhecerVoltar->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_NE(ok->grab().toImage(), framed);
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ok);
        EXPECT_EQ(ok->grab().toImage(), framed);

        // The central answers "REGISTER MVX" while the pairing waits for it.
        pacer.onWait = [this](int) { emit program->lan().link().radioMotorAnswer(true); };
        press(Qt::Key_Space);
        pacer.onWait = nullptr;
        // Records the page reached after Space; the test expects TabTeste, with the focus on its
        // OK.
        pages << w->pgcWizard->currentWidget()->objectName();
        EXPECT_TRUE(w->imgTesteOK->hasFocus());
        // Return presses the test page's OK, which must accept the wizard once. Otherwise the
        // wizard is rejected so that CortinaAdicionarOutro can return.
        press(Qt::Key_Return);
        if (w->isVisible())
            w->reject();
    };
    QTimer::singleShot(10, window, act);
    page.CortinaAdicionarOutro(channel);
    EXPECT_EQ(pages, QStringList{u"TabTeste"_s});
    EXPECT_EQ(accepted, 1);
}

// A click on a page's background or on the step bar takes the focus out of an edit box.
TEST_P(KeyboardTest, ClicksOnBackgroundsAndTheStepBarTakeTheFocusAway)
{
    // The test emits clicked on each picture directly and expects no widget of the window to keep
    // the focus.
    show(MainPages::TabSheetDispositivos);
    auto *box = window->findChild<QLineEdit *>(u"edtPesquisarDispositivos"_s);
    ASSERT_NE(box, nullptr);
    for (const QString &picture : {u"imgFundoDispositivos"_s, u"ImageNavDispositivos"_s}) {
        SCOPED_TRACE(picture.toStdString());
        box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        auto *target = window->findChild<PictureBox *>(picture);
        ASSERT_NE(target, nullptr);
        emit target->clicked();
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(window->focusWidget(), nullptr);
    }
}

// Runs every test once for sistema 0 and once for sistema 1.
INSTANTIATE_TEST_SUITE_P(BothBrands, KeyboardTest, ::testing::Values(u"0"_s, u"1"_s));

} // namespace
