#include "SweepFixture.h"

#include "cloud/SyncCounters.h"
#include "cloud/kivoventrixPortType.h"
#include "model/XmlRows.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Sweeps with several uploads of a level under way at once.
class ConcurrentSweep : public SweepFixture
{
protected:
    void SetUp() override
    {
        SweepFixture::SetUp();
        sync->setConnections(8);
        bSyncVoltar = true;
    }

    // New devices with two new loads each.
    QList<TDispositivos *> newDevices(int count)
    {
        QList<TDispositivos *> out;
        for (int i = 0; i < count; ++i) {
            TDispositivos *d = device(0);
            d->nome = u"new%1"_s.arg(i);
            load(d, 0, u"a%1"_s.arg(i));
            load(d, 0, u"b%1"_s.arg(i));
            out << d;
        }
        return out;
    }

    // The ids of the service's loads of a device, and of the device's loads in memory.
    QList<int> serviceLoads(const TDispositivos *d)
    {
        QList<int> ids;
        const QString xml =
            GetkivoventrixPortType(true, {}, HTTPRIO1.get())->get_tabela_cargas(d->id);
        for (const XmlRow &row : readXmlRows(xml))
            ids << row.integer("id"_L1);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static QList<int> memoryLoads(const TDispositivos *d)
    {
        QList<int> ids;
        for (const TCargas *l : d->lcargas)
            ids << l->id;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    qsizetype firstCall(const QString &operation)
    {
        const QList<LoggedCall> all = calls();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].operation == operation)
                return i;
        }
        return -1;
    }
    qsizetype lastCall(const QString &operation)
    {
        const QList<LoggedCall> all = calls();
        for (qsizetype i = all.size() - 1; i >= 0; --i) {
            if (all[i].operation == operation)
                return i;
        }
        return -1;
    }
};

} // namespace

// Deletions, insertions and updates of a level go in that order of runs; children go up
// after every parent of their level has its server id; the service ends up holding what
// memory holds.
TEST_F(ConcurrentSweep, LevelsGoUpTogetherKeepingParentsAndKindsInOrder)
{
    device(-9);
    TDispositivos *changed = device(4);
    load(changed, 0, u"c-new"_s);
    const QList<TDispositivos *> fresh = newDevices(6);
    Tiavs *blaster = db.addIrBlaster(C);
    blaster->user_central_local_id = 1;
    blaster->modificado = true;
    QList<Tiavscanais *> channels;
    for (int h = 0; h < 2; ++h) {
        Tiavscanais *channel = db.addIrChannel(blaster);
        channel->modificado = true;
        for (int k = 0; k < 3; ++k)
            db.addIrCode(channel)->modificado = true;
        channels << channel;
    }
    Tkeypad *keypad = db.addKeypad(C);
    keypad->user_central_local_id = 1;
    keypad->modificado = true;
    for (int k = 0; k < 4; ++k) {
        Tkeypadkey *key = db.addKeypadKey(keypad);
        key->key = k;
        key->modificado = true;
    }

    ASSERT_TRUE(sync->SyncAll());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(GetQuantModified(C), 0);

    EXPECT_EQ(ids(u"sync_device"_s), (QList<int>{9, 0, 0, 0, 0, 0, 0, 4}));
    EXPECT_GT(firstCall(u"sync_charge"_s), lastCall(u"sync_device"_s));
    EXPECT_GT(firstCall(u"sync_iav_ir"_s), lastCall(u"sync_iav_channel"_s));
    EXPECT_GT(firstCall(u"sync_keypad_key"_s), lastCall(u"sync_keypad"_s));
    for (const TDispositivos *d : fresh) {
        EXPECT_GT(d->id, 0);
        EXPECT_EQ(serviceLoads(d), memoryLoads(d));
        for (const TCargas *l : d->lcargas)
            EXPECT_EQ(l->dispositivos_id, d->id);
    }
    EXPECT_TRUE(serviceLoads(changed).contains(changed->lcargas[0]->id));
    for (const Tiavscanais *channel : channels) {
        EXPECT_EQ(channel->iavs_id, blaster->id);
        for (const Tiavsirs *code : channel->liavsirs)
            EXPECT_EQ(code->iavs_canais_id, channel->id);
    }
    for (const Tkeypadkey *key : keypad->lkeypadkeys)
        EXPECT_EQ(key->keypad_id, keypad->id);
}

// A call that fails while others of its level are under way stops the sweep with the one
// message; the answers the service gave are booked, so the next sweep sends only the rest
// and nothing is stored twice.
TEST_F(ConcurrentSweep, AFailureMidLevelLosesAndDuplicatesNothing)
{
    const QList<TDispositivos *> fresh = newDevices(6);
    addFault(u"sync_charge=soap-fault:5"_s);

    EXPECT_FALSE(sync->SyncAll());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SYNC);
    for (const TDispositivos *d : fresh) {
        for (const TCargas *l : d->lcargas)
            EXPECT_EQ(l->modificado, l->id == 0);
    }

    // The background sweep: its calls run on threads of their own, its records are
    // touched on this thread.
    clearFaults();
    ASSERT_TRUE(runBackgroundSweep());
    for (const TDispositivos *d : fresh) {
        EXPECT_EQ(d->lcargas.Count(), 2);
        EXPECT_EQ(serviceLoads(d), memoryLoads(d));
    }
    EXPECT_EQ(GetQuantModified(C), 0);
}
