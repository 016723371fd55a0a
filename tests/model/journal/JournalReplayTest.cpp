#include "model/journal/JournalReplay.h"

#include "model/EstruturaDeDados.h"
#include "model/journal/JournalKinds.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Result = ReplayOutcome::Result;
using State = JournalChange::State;

constexpr auto mac = "00:1A:2B:3C:4D:5E";

// A freshly downloaded account: one central (link 70 of user 1) with one stored row of
// every kind the journal keeps.
struct Downloaded
{
    TBancoDados db;
    TCentral *central = db.addCentral();
    TCameraJSONRecognized *camera = db.addCamera(central);
    TDispositivos *device = db.addDevice(central);
    TCargas *load = db.addLoad(device);
    Tiavs *blaster = db.addIrBlaster(central);
    Tiavscanais *channel = db.addIrChannel(blaster);
    Tiavsirs *code = db.addIrCode(channel);
    Tkeypad *keypad = db.addKeypad(central);
    Tsenhakey *password = db.addKeypadPassword(keypad);
    Tkeypadkey *key = db.addKeypadKey(keypad);

    Downloaded()
    {
        central->id = 7;
        central->mac = QLatin1String(mac);
        Tusercentrallocal *link = db.addUserCentralLink();
        link->id = 70;
        link->user_id = 1;
        link->central_id = 7;
        central->user_central_local_ref.Add(link);
        camera->id = 40;
        camera->NetWorkNetCommon.mac = u"AA:BB:CC:00:11:22"_s;
        device->id = 10;
        device->mac = 12;
        device->tipo = 3;
        load->id = 100;
        load->canal = 1;
        blaster->id = 20;
        channel->id = 200;
        code->id = 2000;
        code->key = 5;
        keypad->id = 30;
        password->id = 301;
        key->id = 300;
    }
};

JournalChange change(const QString &kind, int opc, int recordId, int parentId,
                     QVariantMap fields = {})
{
    JournalChange c;
    c.kind = kind;
    c.parentKind = journal::parentKindOf(kind);
    c.parentId = parentId;
    c.central = QString::fromLatin1(mac).toLower(); // the case of a MAC does not matter
    c.opc = opc;
    c.recordId = recordId;
    c.fields = std::move(fields);
    return c;
}

} // namespace

// An update of every kind finds its record by id under its parent and is marked for the
// next upload with the journal's values.
TEST(JournalReplay, UpdatesEveryKindByIdUnderItsParent)
{
    Downloaded a;
    struct Case
    {
        QString kind;
        int id;
        int parentId;
        QString field;
        QVariant value;
        TIdObject *record;
    };
    const QList<Case> cases{
        {u"camera"_s, 40, 7, u"NomeApresentacao"_s, u"Porta"_s, a.camera},
        {u"device"_s, 10, 7, u"nome"_s, u"Plug sala"_s, a.device},
        {u"load"_s, 100, 10, u"nome"_s, u"Luz"_s, a.load},
        {u"iav"_s, 20, 7, u"nome"_s, u"IR sala"_s, a.blaster},
        {u"iav_channel"_s, 200, 20, u"nome"_s, u"TV"_s, a.channel},
        {u"iav_ir"_s, 2000, 200, u"codigo"_s, u"ABC"_s, a.code},
        {u"keypad"_s, 30, 7, u"nome"_s, u"Teclado"_s, a.keypad},
        {u"password"_s, 301, 30, u"usuario"_s, u"Ana"_s, a.password},
        {u"keypad_key"_s, 300, 30, u"funcao"_s, 9, a.key},
    };
    QList<JournalChange> changes;
    for (const Case &c : cases)
        changes << change(c.kind, 2, c.id, c.parentId, {{c.field, c.value}});
    const QList<ReplayOutcome> outcomes = replayChanges(changes, a.db, 1);
    ASSERT_EQ(outcomes.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].kind.toStdString());
        EXPECT_EQ(outcomes[i].result, Result::Applied);
        EXPECT_EQ(journal::fieldsOf(*cases[i].record).value(cases[i].field), cases[i].value);
        EXPECT_TRUE(cases[i].record->modificado);
    }
}

// New rows are made under their parents, parents first whatever the journal's order:
// a new device's loads under the new device (named by its temporary id), filed under the
// user's link.
TEST(JournalReplay, CreatesNewRowsParentsFirst)
{
    Downloaded a;
    JournalChange device = change(u"device"_s, 1, 0, 7, {{u"nome"_s, u"Novo"_s}, {u"mac"_s, 44}});
    device.tempId = 5;
    JournalChange load = change(u"load"_s, 1, 0, 0, {{u"canal"_s, 2}});
    load.parentTemp = 5;
    load.tempId = 6;
    JournalChange rename = device; // written while the insert was under way
    rename.fields[u"nome"_s] = u"Novo nome"_s;
    const JournalChange code = change(u"iav_ir"_s, 1, 0, 200, {{u"key"_s, 8}});

    const QList<ReplayOutcome> outcomes = replayChanges({load, code, device, rename}, a.db, 1);
    QList<Result> results;
    for (const ReplayOutcome &o : outcomes)
        results << o.result;
    EXPECT_EQ(results,
              (QList<Result>{Result::Created, Result::Applied, Result::Created, Result::Created}));

    ASSERT_EQ(a.central->ldispositivos.Count(), 2);
    TDispositivos *made = a.central->ldispositivos.Items(1);
    EXPECT_EQ(made->id, 0);
    EXPECT_EQ(made->nome, u"Novo nome"_s);
    EXPECT_EQ(made->user_central_local_id, 70);
    EXPECT_TRUE(made->modificado);
    ASSERT_EQ(made->lcargas.Count(), 1);
    EXPECT_EQ(made->lcargas.Items(0)->canal, 2);
    ASSERT_EQ(a.channel->liavsirs.Count(), 2);
    EXPECT_EQ(a.channel->liavsirs.Items(1)->key, 8);
}

// Deletions mark the record (one already gone is done); a change whose record, parent
// or central is no longer in the account is reported and nothing is re-created.
TEST(JournalReplay, DeletionsAndChangesOfRecordsNoLongerThere)
{
    Downloaded a;
    JournalChange elsewhere = change(u"device"_s, 2, 10, 7);
    elsewhere.central = u"FF:FF:FF:FF:FF:FF"_s;
    const QList<ReplayOutcome> outcomes =
        replayChanges({change(u"device"_s, 3, 10, 7), change(u"keypad"_s, 3, 31, 7),
                       change(u"iav"_s, 2, 21, 7, {{u"nome"_s, u"x"_s}}),
                       change(u"load"_s, 1, 0, 11, {{u"canal"_s, 3}}), elsewhere},
                      a.db, 1);
    QList<Result> results;
    for (const ReplayOutcome &o : outcomes)
        results << o.result;
    EXPECT_EQ(results, (QList<Result>{Result::Applied, Result::Applied, Result::Missing,
                                      Result::Missing, Result::Missing}));
    EXPECT_EQ(a.device->id, -10);
    EXPECT_TRUE(a.device->modificado);
    EXPECT_EQ(a.central->ldispositivos.Count(), 1);
    EXPECT_EQ(a.device->lcargas.Count(), 1);
}

// An insert sent without an answer is looked for by its kind's identifying fields under
// its parent: found, its row is adopted (no second row); not found, it is made. An
// insert never sent is made without looking.
TEST(JournalReplay, UncertainInsertsAreLookedForFirst)
{
    struct Case
    {
        const char *name;
        QString kind;
        int parentId;
        QVariantMap fields;
        State state;
        Result result;
    };
    const Case cases[] = {
        {"device found",
         u"device"_s,
         7,
         {{u"mac"_s, 12}, {u"tipo"_s, 3}},
         State::Sent,
         Result::Adopted},
        {"device of another type",
         u"device"_s,
         7,
         {{u"mac"_s, 12}, {u"tipo"_s, 4}},
         State::Sent,
         Result::Created},
        {"camera found, MAC in another case",
         u"camera"_s,
         7,
         {{u"mac"_s, u"aa:bb:cc:00:11:22"_s}},
         State::Sent,
         Result::Adopted},
        {"load found", u"load"_s, 10, {{u"canal"_s, 1}}, State::Sent, Result::Adopted},
        {"IR code found", u"iav_ir"_s, 200, {{u"key"_s, 5}}, State::Sent, Result::Adopted},
        {"IR code not found", u"iav_ir"_s, 200, {{u"key"_s, 6}}, State::Sent, Result::Created},
        // Its "sent" may not have reached the disk before the crash.
        {"read as never sent", u"load"_s, 10, {{u"canal"_s, 1}}, State::Pending, Result::Adopted},
        {"never sent, not there",
         u"load"_s,
         10,
         {{u"canal"_s, 3}},
         State::Pending,
         Result::Created},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Downloaded a;
        const int rowsBefore = a.db.recordCount();
        JournalChange insert = change(c.kind, 1, 0, c.parentId, c.fields);
        insert.tempId = 9;
        insert.state = c.state;
        insert.fields[u"nome"_s] = u"Journal"_s;
        const QList<ReplayOutcome> outcomes = replayChanges({insert}, a.db, 1);
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(outcomes[0].result, c.result);
        EXPECT_EQ(a.db.recordCount(), rowsBefore + (c.result == Result::Created ? 1 : 0));
    }
}
