/*
 * Checks the English wording that the report layer gives a central's scene steps, keypad key
 * functions and settings. The fixture points the program folder at the test tree, loads the
 * messages, and builds the report test account before each test; the messages are cleared
 * afterwards. Each test compares the strings CentralWords or the ReportWording functions return
 * with fixed expectations.
 */
#include "report/ReportWording.h"
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "model/EstruturaDeDados.h"
#include "tests/report/ReportAccount.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every test gets a fresh account and a fresh message load, so no test sees another's state.
class ReportWordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The appended "/" makes the folder path end in a separator.
        setProgramFolder(TestPaths::programDir() + u"/"_s);
        // A fatal failure here stops the test before its body runs, so no expectation is checked
        // against untranslated text.
        ASSERT_TRUE(TranslateMessages(1));
        db = ReportAccount::make();
        // Both tests read the account's first central, which the fixture keeps as a raw pointer
        // into db.
        central = db->lcentrais.Items(0);
    }
    // Clears the messages loaded in SetUp, so the next test loads them again from the start.
    void TearDown() override { ClearMessages(); }

    std::unique_ptr<TBancoDados> db;
    TCentral *central = nullptr;
};

} // namespace

// Scene steps name what they act on the way the central is told: an IR key is looked for
// over every remote control of the blaster, a radio channel's commands are movements, and
// a step whose record is gone says so. Keys name the scene they start, the central's or
// the user's own.
TEST_F(ReportWordingTest, StepsAndKeysNameWhatTheyActOn)
{
    // The account's scenes are also passed in, so that key functions can name the user's own
    // scenes.
    const CentralWords words(*central, &db->lcenastemp);
    const Tcenas *cinema = central->lcenas.Items(0);
    const QStringList steps{
        u"Spot Sala: level 30"_s, u"Pause of 1500 ms"_s, u"IR: Som Varanda, key Mute"_s,
        u"Cortina Office: close or switch off"_s, u"Step on an item that no longer exists"_s};
    // Fails fatally if the count differs, so the loop below never reads past the scene's steps.
    ASSERT_EQ(cinema->lcenascargasblocos.Count(), steps.size());
    // Streaming i labels a failure with the index of the step that differed.
    for (int i = 0; i < steps.size(); ++i)
        EXPECT_EQ(words.step(*cinema->lcenascargasblocos.Items(i)), steps.at(i)) << i;
    // The second scene's first step acts on the same curtain but in the other direction.
    EXPECT_EQ(words.step(*central->lcenas.Items(1)->lcenascargasblocos.Items(0)),
              u"Cortina Office: open or switch on"_s);

    // The keypad's first four keys cover a central scene, a user scene, no function and a missing
    // scene, in that order.
    const Tkeypad *keypad = central->lkeypads.Items(0);
    const QStringList functions{u"Boa noite"_s, u"Cinema"_s, u"No function"_s,
                                u"Scene that no longer exists"_s};
    for (int i = 0; i < functions.size(); ++i)
        EXPECT_EQ(words.keyFunction(*keypad->lkeypadkeys.Items(i)), functions.at(i)) << i;
}

TEST_F(ReportWordingTest, SettingsInWords)
{
    using namespace ReportWording;
    // dimmerKind matches on the last two numbers of a row: (30, 180) finds "Halógena", and (254,
    // 0) matches no row, so the result is empty.
    const std::vector<DimmerCatalogueRow> dimmers{{1, u"LED"_s, 20, 200},
                                                  {2, u"Halógena"_s, 30, 180}};
    // Each case pairs a computed string with its expected one; unknown codes come back as their
    // number in text, such as loadType(9) giving "9".
    const struct
    {
        QString got;
        QString expected;
    } cases[] = {
        {schedule(*central->lcenas.Items(1)),
         u"At 07:05; days of the week: 62; day: any; month: any"_s},
        {schedule(*central->lcenas.Items(0)), {}},
        {loadType(1), u"On/off"_s},
        {loadType(2), u"Dimmable"_s},
        {loadType(9), u"9"_s},
        {speed(-1), {}},
        {speed(2), u"Normal"_s},
        {speed(4), u"Very slow"_s},
        {speed(9), u"9"_s},
        {radioEquipment(1), u"Curtain or shutter"_s},
        {radioEquipment(33), u"Lamp"_s},
        {radioEquipment(64), u"Dimmer"_s},
        {radioEquipment(77), u"77"_s},
        {dimmerKind(30, 180, dimmers), u"Halógena"_s},
        {dimmerKind(254, 0, dimmers), {}},
    };
    // EXPECT_EQ goes on after a failure, so one run reports every wrong case.
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.expected);
}
