/*
 * Checks the TransferEncoding functions that turn account records into the text or binary
 * TransferMessages sent to a central. Each test builds a TBancoDados with the TransferFixture
 * builders, calls one encoder, and compares the readable texts together with the pause after each
 * message, its transport and its flags. Cases cover scene commands, including their ordering delay
 * and length cut, the output, measure, finder and input tables, keypad scene bindings, access
 * interface codes, schedules with the clock stamped at send time, and load types.
 */
#include "lan/transfer/TransferEncoding.h"
#include "lan/CentralCommands.h"
#include "tests/lan/transfer/TransferFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace TransferFixture;
namespace TE = TransferEncoding;

namespace {

// Binary messages appear as uppercase hex bytes separated by spaces and text messages as they are,
// so mixed lists compare as plain strings.
QStringList textsOf(const QList<TransferMessage> &messages)
{
    QStringList out;
    for (const TransferMessage &m : messages)
        out.append(m.isBinary() ? QString::fromLatin1(m.binary.toHex(' ').toUpper()) : m.text);
    return out;
}

// Two centrals: the one under test first in the list, the other one ordered before it
// when the case asks for a second place.
struct SceneAccount
{
    // Declared first: the members after it call db in their initializers, and members are built in
    // declaration order.
    TBancoDados db;
    // Added before other, so it is first in the database's list of centrals.
    TCentral *central = db.addCentral();
    TCentral *other = db.addCentral();
    Tcenas *scene = db.addScene(central);

    // ordem is the place of the central under test: with 1 it comes first, and with 2 it comes
    // after other.
    SceneAccount(int ordem)
    {
        central->mac = u"00-00-00-00-00-01"_s;
        other->mac = u"00-00-00-00-00-02"_s;
        central->ordem = ordem;
        other->ordem = 1;
        // Shows up in every expected command as CENA%5.
        scene->key = 5;
    }
};

} // namespace

TEST(SceneEncoding, CommandsFromBlocks)
{
    struct Case
    {
        const char *name;
        int ordem;
        std::function<void(SceneAccount &)> build;
        const char *expected; // nullptr: not sent
    };
    // A dimmer (type 2, address 12) with load 70 on channel 1, a radio transmitter
    // (type 10, address 30) with load 80, and an IR blaster (model 7, address 40) whose
    // channel 90 holds code 91 under key 33.
    auto base = [](SceneAccount &a) {
        // Load id 70 on channel 1 of the dimmer; scene blocks refer to loads by this id.
        load(a.db, device(a.db, a.central, 2, 12), 70, 1);
        load(a.db, device(a.db, a.central, 10, 30), 80, 3);
        Tiavs *blaster = a.db.addIrBlaster(a.central);
        blaster->modelo = 7;
        blaster->mac = 40;
        Tiavscanais *channel = a.db.addIrChannel(blaster);
        channel->id = 90;
        Tiavsirs *code = a.db.addIrCode(channel);
        code->id = 91;
        code->key = 33;
    };
    const QList<Case> cases = {
        {"action then pause, first central", 1,
         [&](SceneAccount &a) {
             base(a);
             // Block kind 1 with load 70 and value 100 encodes as SEND ID%2 MAC%12 CHAN%1 = %100;
             // kind 101 with value 3000 encodes as DELAY_MS%3000.
             block(a.db, a.scene, 1, 70, 100);
             block(a.db, a.scene, 101, 0, 3000);
         },
         "CENA%5 SEND ID%2 MAC%12 CHAN%1 = %100 , DELAY_MS%3000 END"},
        {"second in order waits for the first", 2,
         [&](SceneAccount &a) {
             base(a);
             // Same blocks as the case above, but with ordem 2 the command gains a leading
             // DELAY_MS%7000.
             block(a.db, a.scene, 1, 70, 100);
             block(a.db, a.scene, 101, 0, 3000);
         },
         "CENA%5 DELAY_MS%7000 , SEND ID%2 MAC%12 CHAN%1 = %100 , DELAY_MS%3000 END"},
        {"9500 ms split into 8000 and 1500 with two commas", 2,
         [&](SceneAccount &a) {
             base(a);
             block(a.db, a.scene, 1, 70, 100);
             block(a.db, a.scene, 101, 0, 4250);
         },
         "CENA%5 DELAY_MS%8000 , , DELAY_MS%1500 , SEND ID%2 MAC%12 CHAN%1 = %100 , "
         "DELAY_MS%4250 END"},
        {"radio transmitter counts 1000 ms, IR 500 ms", 2,
         [&](SceneAccount &a) {
             base(a);
             block(a.db, a.scene, 1, 80, 250);
             // Kind 4 refers to IR channel 90 and code 91, which encodes as key 33 of the blaster,
             // IRCODE%33.
             block(a.db, a.scene, 4, 90, 91);
         },
         "CENA%5 DELAY_MS%3000 , SEND ID%10 MAC%30 CHAN%3 = %250 , SEND ID%7 MAC%40 "
         "IRCODE%33 END"},
        {"unknown IR code gives key 0, unknown channel and load are skipped", 1,
         [&](SceneAccount &a) {
             base(a);
             // Code 999 is not in channel 90, so the action is still sent with IRCODE%0.
             block(a.db, a.scene, 4, 90, 999);
             // Channel 555 and load 555 do not exist, so neither block appears in the expected
             // command.
             block(a.db, a.scene, 4, 555, 91);
             block(a.db, a.scene, 1, 555, 1);
         },
         "CENA%5 SEND ID%7 MAC%40 IRCODE%0 END"},
        {"pauses only: not sent", 2,
         [&](SceneAccount &a) {
             base(a);
             // A pause plus an action on an unknown load leaves nothing to send, so no command is
             // returned.
             block(a.db, a.scene, 101, 0, 1000);
             block(a.db, a.scene, 1, 555, 1);
         },
         nullptr},
    };
    for (const Case &c : cases) {
        SceneAccount a(c.ordem);
        c.build(a);
        // cenaCommand returns an optional; value_or turns a missing command into readable text in
        // the failure message.
        const auto command = TE::cenaCommand(*a.central, *a.scene);
        if (c.expected)
            EXPECT_EQ(command.value_or(u"(none)"_s), QString::fromLatin1(c.expected)) << c.name;
        else
            EXPECT_FALSE(command.has_value()) << c.name;
    }
}

TEST(SceneEncoding, LongSceneIsCutAfterItsLastCompleteAction)
{
    SceneAccount a(1);
    load(a.db, device(a.db, a.central, 2, 12), 70, 1);
    // Values 100 to 139 make each action distinct, so the regular expression below can tell which
    // action ends the text.
    for (int i = 0; i < 40; ++i)
        block(a.db, a.scene, 1, 70, 100 + i);
    // value() throws if no command came back, which fails the test.
    const QString command = TE::cenaCommand(*a.central, *a.scene).value();
    ASSERT_TRUE(command.endsWith(u" END"_s));
    // Drops the trailing " END" so that only the cut body is measured.
    const QString body = command.chopped(4);
    EXPECT_LE(body.size(), TE::kMaxSceneText);
    // Each action after the first takes 33 characters (" ," plus " SEND ID%2 MAC%12 CHAN%1 =
    // %100"), so cutting back to a whole action loses fewer than 40.
    EXPECT_GT(body.size(), TE::kMaxSceneText - 40);
    // Ends on a whole action: the full text of that action appears followed by " ,".
    const QString last = body.mid(body.lastIndexOf(u" SEND"_s));
    EXPECT_TRUE(
        QRegularExpression(u"^ SEND ID%2 MAC%12 CHAN%1 = %1\\d\\d$"_s).match(last).hasMatch())
        << last.toStdString();
    // The same scene with nothing cut: all 40 actions joined by " ,".
    const QString full = u"CENA%5"_s + [] {
        QString s;
        for (int i = 0; i < 40; ++i)
            s += (i ? u" ,"_s : QString()) + u" SEND ID%2 MAC%12 CHAN%1 = %"_s +
                 QString::number(100 + i);
        return s;
    }();
    // The body followed by " ," is a prefix of the full text, so the cut falls exactly after a
    // whole action and drops the separator that came next.
    EXPECT_TRUE(full.startsWith(body + u" ,"_s));
}

TEST(SceneEncoding, SendCenasRemembersLoadsAndSkipsEmptyScenes)
{
    SceneAccount a(1);
    TCargas *dimmer = load(a.db, device(a.db, a.central, 2, 12), 70, 1);
    block(a.db, a.scene, 101, 0, 500); // pause only: not sent
    Tcenas *second = a.db.addScene(a.central);
    second->key = 6;
    Tcenascargasblocos *action = block(a.db, second, 1, 70, 40);
    // The first scene holds only a pause and gives no message, so the list holds the second
    // scene's command alone.
    const auto messages = TE::send_cenas(*a.central);
    EXPECT_EQ(textsOf(messages), QStringList{u"CENA%6 SEND ID%2 MAC%12 CHAN%1 = %40 END"_s});
    EXPECT_EQ(messages.value(0).waitAfter, 200);
    // The encoder stores the load it resolved from id 70 in the block.
    EXPECT_EQ(action->carga_ou_canal_pai, dimmer);

    // Something remembered in a load action that is not a load is not read as one.
    Tiavscanais *channel = a.db.addIrChannel(a.db.addIrBlaster(a.central));
    // Overwrites the remembered pointer with an IR channel, which is not a load.
    action->carga_ou_canal_pai = channel;
    EXPECT_EQ(TE::cenaCommand(*a.central, *second).value_or(QString()),
              u"CENA%6 SEND ID%2 MAC%12 CHAN%1 = %40 END"_s);
    // The block again points at the dimmer, found anew from its id.
    EXPECT_EQ(action->carga_ou_canal_pai, dimmer);
}

TEST(TableEncoding, Outputs)
{
    TBancoDados db;
    TCentral *c = db.addCentral();
    TDispositivos *dimmer = device(db, c, 2, 12);
    // The fifth argument marks the load for output; loads 1 and 2 are marked and load 3 is not,
    // which gives QTDCHAN%2.
    load(db, dimmer, 1, 1, 0, 1);
    load(db, dimmer, 2, 2, 0, 1);
    load(db, dimmer, 3, 3, 0, 0);
    load(db, device(db, c, 2, 13), 4, 1, 0, 0); // nothing marked: skipped
    device(db, c, 4, 14);                       // IR blaster: one channel
    // The radio transmitter's channel count is the 16 passed to send_output.
    device(db, c, 10, 15);                      // radio transmitter: the setting
    // Both devices at address 2 are missing from the expected list.
    load(db, device(db, c, 2, 2), 5, 1, 0, 1);  // address 2: never configured
    device(db, c, 10, 2);
    EXPECT_EQ(textsOf(TE::send_output(*c, 16)),
              (QStringList{u"CONFIG OUTPUT: MAC%12 ID%2 QTDCHAN%2"_s,
                           u"CONFIG OUTPUT: MAC%14 ID%4 QTDCHAN%1"_s,
                           u"CONFIG OUTPUT: MAC%15 ID%10 QTDCHAN%16"_s}));
    EXPECT_EQ(textsOf(TE::send_outputIndividual(dimmer, 16)),
              QStringList{u"CONFIG OUTPUT: MAC%12 ID%2 QTDCHAN%2"_s});
    // A null device yields an empty list.
    EXPECT_TRUE(TE::send_outputIndividual(nullptr, 16).isEmpty());
}

TEST(TableEncoding, MeasuresFindersAndInputs)
{
    TBancoDados db;
    TCentral *c = db.addCentral();
    TDispositivos *meter = device(db, c, 5, 20);
    // The sixth argument marks a load for measuring; two marked loads give QTDCHAN%2, and meter 21
    // with none marked gives no message.
    load(db, meter, 1, 1, 0, 0, 1);
    load(db, meter, 2, 2, 0, 0, 1);
    load(db, device(db, c, 5, 21), 3, 1, 0, 0, 0);
    TDispositivos *finder = device(db, c, 9, 22);
    load(db, finder, 4, 1, 9);
    load(db, finder, 5, 2, 1);
    Tkeypad *keypad = db.addKeypad(c);
    keypad->tipo = 3;
    keypad->mac = 23;
    db.addKeypadKey(keypad);
    db.addKeypadKey(keypad);
    Tkeypad *access = db.addKeypad(c);
    access->tipo = 12;
    access->mac = 24;
    db.addKeypadPassword(access);
    db.addKeypadKey(access);
    db.addKeypadKey(access);
    Tkeypad *empty = db.addKeypad(c);
    empty->tipo = 3;
    empty->mac = 25;

    const auto measures = TE::send_monitoramento(*c);
    EXPECT_EQ(textsOf(measures), QStringList{u"CONFIG MEASURE: MAC%20 ID%5 QTDCHAN%2 "_s});
    const auto finders = TE::send_ecogrid(*c);
    EXPECT_EQ(textsOf(finders), QStringList{u"CONFIG VEXFINDER: ID%9 MAC%22 %1 %0 "_s});
    // The finder table goes out over UDP.
    EXPECT_EQ(finders.value(0).transport, TransferMessage::Transport::Udp);
    // Keypad type 3 counts its keys, while type 12 gives QTDCHAN%1 for its one password beside two
    // keys; the keypad with nothing still gets a line with QTDCHAN%0.
    EXPECT_EQ(textsOf(TE::send_input(*c)), (QStringList{u"CONFIG INPUT: MAC%23 ID%3 QTDCHAN%2"_s,
                                                        u"CONFIG INPUT: MAC%24 ID%12 QTDCHAN%1"_s,
                                                        u"CONFIG INPUT: MAC%25 ID%3 QTDCHAN%0"_s}));
}

TEST(TableEncoding, KeypadScenes)
{
    TBancoDados db;
    TCentral *c = db.addCentral();
    Tcenas *scene = db.addScene(c);
    scene->id = 50;
    scene->key = 3;
    // A scene outside any central, which keypad keys can still bind to.
    Tcenas *temporary = db.addUserScene();
    temporary->id = 60;
    temporary->key = 7;

    Tkeypad *keypad = db.addKeypad(c);
    keypad->tipo = 3;
    keypad->mac = 23;
    auto key = [&](int number, int funcao) {
        Tkeypadkey *k = db.addKeypadKey(keypad);
        k->key = number;
        k->funcao = funcao;
        return k;
    };
    // Keys 12 and 32 come out as BTN%0 and BTN%2, bound to scene keys 7 and 3.
    Tkeypadkey *k32 = key(32, 50);
    key(22, 999); // no such scene: skipped
    Tkeypadkey *k12 = key(12, 60);
    // funcao 0 binds nothing and is missing from the output.
    key(42, 0);

    Tkeypad *access = db.addKeypad(c);
    access->tipo = 12;
    access->mac = 24;
    // Added in reverse order to show they come out sorted: the user code with ordem 2 is sent as
    // BTN%2.
    for (int ordem : {2, 1}) {
        Tsenhakey *s = db.addKeypadPassword(access);
        s->ordem = ordem;
        s->funcao = ordem == 2 ? 50 : 60; // the temporary scene does not count here
    }
    Tkeypad *unbound = db.addKeypad(c); // no key bound to a scene: not sent
    unbound->tipo = 3;
    db.addKeypadKey(unbound)->key = 12;

    EXPECT_EQ(textsOf(TE::send_input_cenas(*c)),
              (QStringList{u"INPUT CENAS: MAC%23 BTN%0 SCN%7 BTN%2 SCN%3"_s,
                           u"INPUT CENAS: MAC%24 BTN%2 SCN%3"_s}));
    // The keys stay sorted by number, the user codes by their order.
    EXPECT_EQ(keypad->lkeypadkeys[0], k12);
    // Keys 32, 22, 12 and 42 sorted by number put k32 at index 2.
    EXPECT_EQ(keypad->lkeypadkeys[2], k32);
    EXPECT_EQ(access->lsenhakeys[0]->ordem, 1);
}

TEST(TableEncoding, AccessInterfacesAndSchedules)
{
    TBancoDados db;
    TCentral *c = db.addCentral();
    Tkeypad *access = db.addKeypad(c);
    access->tipo = 12;
    access->mac = 24;
    // The five-digit code is missing from the expected messages, and only the six-digit one is
    // sent.
    for (const QString &code : {u"12345"_s, u"123456"_s}) {
        Tsenhakey *s = db.addKeypadPassword(access);
        s->senha = code;
        s->ordem = 3;
    }
    Tkeypad *plain = db.addKeypad(c);
    plain->tipo = 3;

    const auto access_ = TE::send_interface_acesso(*c);
    ASSERT_EQ(access_.size(), 3); // configuration, clearing, the 6-digit code only
    EXPECT_EQ(access_[0].binary, CentralCommands::accessInterfaceConfig(24, 0));
    EXPECT_EQ(access_[1].binary, CentralCommands::accessInterfaceClear(24));
    // Order 3 appears as 2 in the user code message.
    EXPECT_EQ(access_[2].binary, CentralCommands::accessInterfaceUserCode(24, u"123456"_s, 2));
    // Each access message carries its own fixed pause.
    EXPECT_EQ((QList<int>{access_[0].waitAfter, access_[1].waitAfter, access_[2].waitAfter}),
              (QList<int>{1500, 2000, 1200}));
    for (const auto &m : access_)
        EXPECT_TRUE(m.waitOnUiThread);

    Tcenas *task = db.addScene(c);
    task->agendamento = 1;
    task->hora = 7;
    task->minuto = 30;
    task->semana = 254;
    task->key = 9;
    // agendamento 0 leaves this scene out of the schedule list, which is why only two messages
    // come back.
    db.addScene(c)->agendamento = 0;
    const auto tasks = TE::send_task_cenas(*c);
    ASSERT_EQ(tasks.size(), 2);
    // The list holds the clock message without a time; the sender stamps it.
    EXPECT_TRUE(tasks[0].isClock);
    EXPECT_FALSE(tasks[0].isBinary());
    EXPECT_EQ(tasks[0].waitAfter, 1000);
    // A fixed time keeps the stamped clock bytes the same on every run.
    const QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
    const TransferMessage sent = TE::stamped(tasks[0], now);
    EXPECT_EQ(sent.transport, TransferMessage::Transport::Udp);
    EXPECT_EQ(sent.binary, CentralCommands::clockMessage(now));
    EXPECT_EQ(sent.waitAfter, 1000);
    EXPECT_EQ(tasks[1].text, u"CONFIG TASK: TH%7 TM%30 RD%254 SCN%9"_s);
    EXPECT_FALSE(tasks[1].isClock);
    // Stamping leaves a message that is not the clock message unchanged.
    EXPECT_EQ(TE::stamped(tasks[1], now).text, tasks[1].text);
}

TEST(TableEncoding, LoadTypes)
{
    TBancoDados db;
    TCentral *c = db.addCentral();
    // indice is the number after CENTRAL% in each message.
    c->indice = 4;
    c->IP = u"10.0.0.5"_s;
    TDispositivos *two = device(db, c, 2, 12);
    // Load tipo 1 encodes as %251 and tipo 2 as %0, one CHAN entry for each load.
    load(db, two, 1, 1, 1);
    load(db, two, 2, 2, 2);
    load(db, device(db, c, 1, 13), 3, 1, 2);
    // Three loads of tipo 1 still give only CHAN%1 = %251.
    TDispositivos *three = device(db, c, 2, 14); // three loads: the first only
    load(db, three, 4, 1, 1);
    load(db, three, 5, 2, 1);
    load(db, three, 6, 3, 1);
    TDispositivos *other = device(db, c, 2, 15); // first load of another type: nothing
    load(db, other, 7, 1, 5);
    load(db, other, 8, 2, 1);
    device(db, c, 4, 16); // no loads

    const auto messages = TE::send_tipo_carga(*c);
    EXPECT_EQ(textsOf(messages),
              (QStringList{u"CENTRAL%4 SEND ID%2 MAC%12 CHAN%1 = %251 CHAN%2 = %0"_s,
                           u"CENTRAL%4 SEND ID%1 MAC%13 CHAN%1 = %0"_s,
                           u"CENTRAL%4 SEND ID%2 MAC%14 CHAN%1 = %251"_s}));
    for (const auto &m : messages) {
        EXPECT_EQ(m.transport, TransferMessage::Transport::Udp);
        EXPECT_EQ(m.waitAfter, 500);
    }
    // With no IP set, nothing is encoded.
    c->IP.clear();
    EXPECT_TRUE(TE::send_tipo_carga(*c).isEmpty());
}
