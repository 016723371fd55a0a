#include "PagesFixture.h"

#include "firmware/FirmwareCelora.h"
#include "pages/CentralsWorkflow.h"

using namespace Qt::StringLiterals;

namespace {

class CentralsWorkflowTest : public PagesFixture
{
protected:
    std::unique_ptr<CentralsWorkflow> makeWorkflow(const QString &software_type = u"0"_s,
                                                   bool full = true)
    {
        CentralsWorkflow::Hooks hooks;
        hooks.sendDiscovery = [this] { ++discoveries; };
        hooks.firmwareCheck = [this](const QString &mac, int minor, int major, int produto,
                                     const QString &ip) {
            checks.append(mac);
            if (!firmware)
                return newerFirmware;
            QStringList image;
            return FirmwareCelora(mac, minor, major, produto, ip, u"kivo"_s, *firmware, image, ui);
        };
        hooks.makeCentralLogin = [this](int ucl, TCentral *, TCentral *) {
            downloads.append(ucl);
            return true;
        };
        hooks.makeScrollBoxCentrais = [this] { ++rebuilds; };
        hooks.openDevicesPage = [this] { ++devicePages; };
        hooks.openConfigurationPage = [this] { ++configurationPages; };
        hooks.caption = [] { return u"Kivo "_s; };
        hooks.setCaption = [this](const QString &c) { caption = c; };
        hooks.randomIndice = [this] { return draws.isEmpty() ? 0 : draws.takeFirst(); };
        auto w = std::make_unique<CentralsWorkflow>(context(software_type, full), hooks);
        w->loggedIn(&db, 2, u"kivo"_s);
        return w;
    }

    int discoveries = 0;
    int rebuilds = 0;
    int devicePages = 0;
    int configurationPages = 0;
    bool newerFirmware = false;
    QStringList checks;
    QList<int> downloads;
    QList<int> draws;
    QString caption;
};

TEST_F(CentralsWorkflowTest, KnownMacUpdatesTheCentralAndNeverDuplicatesIt)
{
    auto w = makeWorkflow();
    w->reconhecer_central();
    EXPECT_EQ(discoveries, 1);
    EXPECT_FALSE(showroom()->ativo);

    for (const char16_t *ip : {u"192.168.77.20", u"192.168.77.21"})
        w->add_New_Central(u"00-1A-2B-3C-4D-7A"_s, QString::fromUtf16(ip), u"V1.60"_s, u"x"_s);
    ASSERT_EQ(db.lcentrais.Count(), 1);
    EXPECT_TRUE(showroom()->ativo);
    EXPECT_TRUE(showroom()->modificado);
    EXPECT_EQ(showroom()->IP, u"192.168.77.21"_s);
    EXPECT_EQ(showroom()->versao_firmware, u"V1.60"_s);
    EXPECT_EQ(showroom()->nome, u"Showroom Kivo"_s); // the reported name is not used
    EXPECT_EQ(checks, QStringList(2, u"7A4D3C2B1A00"_s));
    EXPECT_EQ(w->C, 2);

    // A new pass clears the found flags again.
    w->reconhecer_central();
    EXPECT_FALSE(showroom()->ativo);
}

TEST_F(CentralsWorkflowTest, AttachesANewCentralWithTheDefaultDevicesOfItsBrandAndVersion)
{
    struct Case
    {
        const char16_t *software_type;
        const char16_t *versao;
        int devices;
        int blasters;
    };
    const Case cases[] = {
        {u"0", u"V2.00", 1, 0},
        {u"0", u"V2.01", 2, 1},
        {u"1", u"V2.01", 1, 0},
    };
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.software_type) + u" "_s + QString::fromUtf16(c.versao))
                         .toStdString());
        auto w = makeWorkflow(QString::fromUtf16(c.software_type));
        const QString mac = u"00-1A-2B-3C-4D-9"_s + QString::number(n++);
        w->add_New_Central(mac, u"192.168.77.30"_s, QString::fromUtf16(c.versao), u"x"_s);

        const int index = db.lcentrais.getIndexByMac(mac);
        ASSERT_GE(index, 0);
        TCentral *central = db.lcentrais.Items(index);
        EXPECT_GT(central->id, 0);
        EXPECT_EQ(central->icones_id, 1);
        EXPECT_TRUE(central->ativo);
        EXPECT_EQ(w->current_central, central);
        EXPECT_EQ(central->nome, c.software_type == std::u16string_view(u"0")
                                     ? u"Central Kivo"_s
                                     : u"Central Celora"_s);
        ASSERT_EQ(central->user_central_local_ref.Count(), 1);
        const int link = central->user_central_local_ref.Items(0)->id;
        EXPECT_GT(link, 0);

        ASSERT_EQ(central->ldispositivos.Count(), c.devices);
        const TDispositivos *mvx = central->ldispositivos.Items(0);
        EXPECT_EQ(mvx->nome, u"MVX Orvin"_s);
        EXPECT_EQ(mvx->tipo, 10);
        EXPECT_EQ(mvx->mac, 1);
        EXPECT_EQ(mvx->icones_id, 10);
        for (const TDispositivos *d : central->ldispositivos) {
            EXPECT_GT(d->id, 0);
            EXPECT_EQ(d->user_central_local_id, link);
        }
        ASSERT_EQ(central->liavs.Count(), c.blasters);
        if (c.blasters) {
            EXPECT_EQ(central->ldispositivos.Items(1)->mac, 2);
            EXPECT_EQ(central->liavs.Items(0)->mac, 2);
            EXPECT_EQ(central->liavs.Items(0)->modelo, 4);
            EXPECT_GT(central->liavs.Items(0)->id, 0);
        }
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(CentralsWorkflowTest, AMacDifferingInCaseIsANewCentralOnlyInFullMode)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    auto reduced = makeWorkflow(u"0"_s, false);
    reduced->add_New_Central(u"00-1a-2b-3c-4d-7a"_s, u"192.168.77.20"_s, u"V1.50"_s, u"x"_s);
    EXPECT_EQ(db.lcentrais.Count(), 1);
    EXPECT_TRUE(sync->operations.isEmpty());

    auto full = makeWorkflow();
    full->add_New_Central(u"00-1a-2b-3c-4d-7a"_s, u"192.168.77.20"_s, u"V1.50"_s, u"x"_s);
    ASSERT_EQ(db.lcentrais.Count(), 2);
    EXPECT_FALSE(showroom()->ativo);
    EXPECT_EQ(db.lcentrais.Items(1)->mac, u"00-1a-2b-3c-4d-7a"_s);
}

TEST_F(CentralsWorkflowTest, IndiceIsNeverReused)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    auto w = makeWorkflow();
    draws = {30, 30, 7};
    w->add_New_Central(u"00-00-00-00-00-01"_s, u"192.168.77.31"_s, u"V1.50"_s, u"x"_s);
    draws = {7, 30, 254};
    w->add_New_Central(u"00-00-00-00-00-02"_s, u"192.168.77.32"_s, u"V1.50"_s, u"x"_s);
    ASSERT_EQ(db.lcentrais.Count(), 3);
    EXPECT_EQ(db.lcentrais.Items(1)->indice, 7);
    EXPECT_EQ(db.lcentrais.Items(2)->indice, 254);

    // An account using every number gets no further central instead of drawing forever.
    for (int i = 0; i <= 254; ++i)
        db.addCentral()->indice = i;
    const int before = db.lcentrais.Count();
    w->add_New_Central(u"00-00-00-00-00-03"_s, u"192.168.77.33"_s, u"V1.50"_s, u"x"_s);
    EXPECT_EQ(db.lcentrais.Count(), before);
}

TEST_F(CentralsWorkflowTest, FirmwareMessageOnceAllCentralsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    TCentral *second = db.addCentral();
    second->id = 9;
    second->mac = u"00-1A-2B-3C-4D-7B"_s;
    auto w = makeWorkflow();
    // The seed offers 1.60: the showroom's V1.50 is older, V1.60 is not.
    w->add_New_Central(u"00-1A-2B-3C-4D-7B"_s, u"192.168.77.22"_s, u"V1.60"_s, u"x"_s);
    EXPECT_TRUE(ui.messages.isEmpty());
    w->add_New_Central(u"00-1A-2B-3C-4D-7A"_s, u"192.168.77.20"_s, u"V1.50"_s, u"x"_s);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Firmware novo"_s);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Information);
    w->add_New_Central(u"00-1A-2B-3C-4D-7A"_s, u"192.168.77.20"_s, u"V1.50"_s, u"x"_s);
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(CentralsWorkflowTest, AFailedUploadStopsTheAttachWithTheSyncError)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator({u"sync_central=soap-fault"_s}));
    auto w = makeWorkflow();
    w->add_New_Central(u"00-00-00-00-00-01"_s, u"192.168.77.31"_s, u"V2.01"_s, u"x"_s);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Erro de sincronismo"_s);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Error);
    ASSERT_EQ(db.lcentrais.Count(), 2); // kept in memory, as appended
    EXPECT_EQ(db.lcentrais.Items(1)->id, 0);
    EXPECT_TRUE(db.lcentrais.Items(1)->ldispositivos.isEmpty());
}

TEST_F(CentralsWorkflowTest, OpeningDownloadsThroughTheUsersLinkInFullMode)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    showroom()->modificado = true;
    auto w = makeWorkflow();
    w->ScrollBoxCentraisItensOnClick(showroom());
    EXPECT_EQ(sync->operations, QStringList{u"sync_central"_s});
    EXPECT_FALSE(showroom()->modificado);
    EXPECT_EQ(downloads, QList<int>{3});
    EXPECT_EQ(caption, u"Kivo | B:Showroom Kivo| F:V1.50"_s);
    EXPECT_EQ(devicePages, 1);
    EXPECT_EQ(w->current_central, showroom());
    EXPECT_FALSE(ui.waitVisible);

    auto reduced = makeWorkflow(u"0"_s, false);
    reduced->ScrollBoxCentraisItensOnClick(showroom());
    EXPECT_EQ(configurationPages, 1);
    EXPECT_EQ(downloads.size(), 1);
}

TEST_F(CentralsWorkflowTest, DeletingRemovesTheCentralAndItsLinkOnceConfirmed)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    auto w = makeWorkflow();
    TCentral *central = showroom();
    w->ApagaItemCentral(central);
    EXPECT_TRUE(db.lcentrais.isEmpty());
    EXPECT_TRUE(db.lusercentrallocals.isEmpty());
    EXPECT_EQ(w->ptodelete, nullptr);
    EXPECT_FALSE(ui.waitVisible);
    EXPECT_TRUE(pacer.waits().contains(2000));
    EXPECT_TRUE(w->centralsForTiles().isEmpty());
}

TEST_F(CentralsWorkflowTest, AFailedDeletionKeepsTheCentral)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator({u"sync_central=soap-fault"_s}));
    auto w = makeWorkflow();
    w->ApagaItemCentral(showroom());
    ASSERT_EQ(db.lcentrais.Count(), 1);
    EXPECT_EQ(showroom()->id, 3);
    EXPECT_EQ(w->ptodelete, nullptr);
    EXPECT_EQ(w->centralsForTiles().size(), 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(ui.waitVisible);
}

TEST_F(CentralsWorkflowTest, RenameUploadsAtOnceAndOrderStaysInRange)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    auto w = makeWorkflow();
    w->renameCentral(showroom(), u"Loja"_s);
    EXPECT_EQ(sync->operations, QStringList{u"sync_central"_s});
    EXPECT_FALSE(showroom()->modificado);
    EXPECT_EQ(showroom()->nome, u"Loja"_s);

    w->setOrdem(showroom(), 150);
    EXPECT_EQ(showroom()->ordem, 99);
    EXPECT_TRUE(showroom()->modificado);
}

} // namespace
