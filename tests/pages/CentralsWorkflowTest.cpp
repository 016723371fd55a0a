/*
 * Tests the centrals workflow, with the fixture itself standing in for the page view and the cloud
 * services. It counts rebuilds and page openings, keeps the MACs asked about firmware and the user
 * links downloaded through, and feeds the workflow's random index from a list. The tests cover
 * discovery answers for known and new centrals, attaching a new central with its default devices,
 * index drawing and firmware notices. They also cover opening a central, imports, search, deletion
 * and renaming. Most start the cloud simulator, whose recorded operations show what was uploaded.
 * Some wire real SOAP clients to it instead, and one swaps in a sync service that accepts
 * everything.
 */
#include "PagesFixture.h"

#include "app/Messages.h"

#include "cloud/CentralDownload.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "firmware/FirmwareCelora.h"
#include "pages/centrals/CentralsCloud.h"
#include "pages/centrals/CentralsView.h"
#include "pages/centrals/CentralsWorkflow.h"
#include "pages/centrals/ServiceCentralsCloud.h"
#include "pages/import/ImportView.h"
#include "pages/import/ImportWorkflow.h"
#include "tests/support/LargeAccountSeed.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The page and the services around the workflow are the fixture itself: it counts
// rebuilds and page changes, and answers the firmware check from the simulator (or from
// newerFirmware without one).
class CentralsWorkflowTest : public PagesFixture, public CentralsView, public CentralsCloud
{
protected:
    std::unique_ptr<CentralsWorkflow> makeWorkflow(const QString &software_type = u"0"_s,
                                                   bool full = true)
    {
        auto w = std::make_unique<CentralsWorkflow>(services(software_type, full), *this, *this);
        // The random index comes from draws, front first; an empty list gives 0. This lets
        // IndiceIsNeverReused choose the numbers drawn.
        w->randomIndice = [this] { return draws.isEmpty() ? 0 : draws.takeFirst(); };
        return w;
    }

    void destroyTiles() override {}
    void makeScrollBoxCentrais() override { ++rebuilds; }
    void scheduleTilesRebuild() override { ++rebuilds; }
    void openDevicesPage() override { ++devicePages; }
    void openConfigurationPage() override { ++configurationPages; }
    // The caption's prefix; opening a central is expected to append the central's name and
    // firmware to it.
    QString caption() const override { return u"Kivo "_s; }
    void setCaption(const QString &c) override { caption_ = c; }

    // Each check keeps the MAC it was asked about. Without the simulator's firmware source the
    // answer is newerFirmware; with it, the real firmware check runs against the simulator.
    bool firmwareAvailable(const QString &mac, int minor, int major, int produto,
                           const QString &ip) override
    {
        checks.append(mac);
        if (!firmware)
            return newerFirmware;
        QStringList image;
        return FirmwareCelora(mac, minor, major, produto, ip, u"kivo"_s, *firmware, image, ui);
    }
    // Keeps the user link id the central would be downloaded through and reports success without
    // downloading anything.
    bool makeCentralLogin(int ucl, TCentral *, TCentral *) override
    {
        downloads.append(ucl);
        return true;
    }
    // Always throws, so listing the account's centrals fails, the case
    // AFailedListingOfTheAccountSaysSo checks.
    void listAccountCentrals(TBancoDados &, TabelaUserCentralLocal &, TabelaCentral &) override
    {
        throw std::runtime_error("no account service");
    }

    int rebuilds = 0;
    int devicePages = 0;
    int configurationPages = 0;
    bool newerFirmware = false;
    QStringList checks;
    QList<int> downloads;
    QList<int> draws;
    QString caption_;
};

TEST_F(CentralsWorkflowTest, KnownMacUpdatesTheCentralAndNeverDuplicatesIt)
{
    auto w = makeWorkflow();
    // A discovery pass sends one discovery on the link and clears the showroom's found flag.
    w->reconhecer_central();
    EXPECT_EQ(link.discoveries, 1);
    EXPECT_FALSE(showroom()->ativo);

    // Two answers from the showroom's MAC at two addresses update the one record. The last address
    // and the reported firmware are kept, and the reported name "x" is dropped.
    for (const char16_t *ip : {u"192.168.77.20", u"192.168.77.21"})
        w->add_New_Central(u"00-1A-2B-3C-4D-7A"_s, QString::fromUtf16(ip), u"V1.60"_s, u"x"_s);
    ASSERT_EQ(db.lcentrais.Count(), 1);
    EXPECT_TRUE(showroom()->ativo);
    EXPECT_TRUE(showroom()->modificado);
    EXPECT_EQ(showroom()->IP, u"192.168.77.21"_s);
    EXPECT_EQ(showroom()->versao_firmware, u"V1.60"_s);
    EXPECT_EQ(showroom()->nome, u"Showroom Kivo"_s); // the reported name is not used
    // The firmware service gets the MAC with its dash-separated bytes reversed and joined:
    // 00-1A-2B-3C-4D-7A becomes 7A4D3C2B1A00.
    EXPECT_EQ(checks, QStringList(2, u"7A4D3C2B1A00"_s));
    // C counts every answer handled: two here, 52 after the burst below.
    EXPECT_EQ(w->C, 2);

    // The same answer again in the same pass (a burst) asks the firmware service nothing
    // more, and keeps what it said.
    newerFirmware = true;
    // newerFirmware was switched on, so any new check would show up in bExisteFirmwareNovo; within
    // the same pass none is made.
    for (int i = 0; i < 50; ++i)
        w->add_New_Central(u"00-1A-2B-3C-4D-7A"_s, u"192.168.77.21"_s, u"V1.60"_s, u"x"_s);
    EXPECT_EQ(checks.size(), 2);
    EXPECT_FALSE(w->bExisteFirmwareNovo);
    EXPECT_EQ(w->C, 52);

    // A new pass clears the found flags and asks again.
    w->reconhecer_central();
    EXPECT_FALSE(showroom()->ativo);
    // In the new pass the first answer asks again and now gets the newer-firmware reply.
    w->add_New_Central(u"00-1A-2B-3C-4D-7A"_s, u"192.168.77.21"_s, u"V1.60"_s, u"x"_s);
    EXPECT_EQ(checks.size(), 3);
    EXPECT_TRUE(w->bExisteFirmwareNovo);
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
    // Type "0" names the central Kivo and type "1" Celora. With type "0", V2.01 adds a second
    // device and an IR blaster that V2.00 lacks; type "1" gets only the first device.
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
        // A distinct MAC per case (ending 90, 91, 92), so each attach makes a new central.
        const QString mac = u"00-1A-2B-3C-4D-9"_s + QString::number(n++);
        w->add_New_Central(mac, u"192.168.77.30"_s, QString::fromUtf16(c.versao), u"x"_s);

        const int index = db.lcentrais.getIndexByMac(mac);
        ASSERT_GE(index, 0);
        TCentral *central = db.lcentrais.Items(index);
        // A positive id shows the central was uploaded through the simulator; its link, devices
        // and blaster are checked for ids too.
        EXPECT_GT(central->id, 0);
        EXPECT_EQ(central->icones_id, 1);
        EXPECT_TRUE(central->ativo);
        EXPECT_EQ(session.current_central, central);
        EXPECT_EQ(central->nome, c.software_type == std::u16string_view(u"0")
                                     ? u"Central Kivo"_s
                                     : u"Central Celora"_s);
        ASSERT_EQ(central->user_central_local_ref.Count(), 1);
        const int link = central->user_central_local_ref.Items(0)->id;
        EXPECT_GT(link, 0);

        ASSERT_EQ(central->ldispositivos.Count(), c.devices);
        // In each case the first default device is "MVX Orvin" of type 10 at address 1, icon 10.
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
            // The second device and the IR blaster both sit at address 2, the blaster with model
            // 4.
            EXPECT_EQ(central->ldispositivos.Items(1)->mac, 2);
            EXPECT_EQ(central->liavs.Items(0)->mac, 2);
            EXPECT_EQ(central->liavs.Items(0)->modelo, 4);
            EXPECT_GT(central->liavs.Items(0)->id, 0);
        }
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

// The large generated account's IR blasters sit at the address attaching a central gives
// its own IR blaster, on their devices; none of its devices takes the radio
// transmitter's address.
TEST_F(CentralsWorkflowTest, TheLargeAccountsIrBlastersSitWhereACentralKeepsItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    auto w = makeWorkflow(u"0"_s);
    const QString mac = u"00-1A-2B-3C-4D-99"_s;
    w->add_New_Central(mac, u"192.168.77.30"_s, u"V2.01"_s, u"x"_s);
    const int index = db.lcentrais.getIndexByMac(mac);
    ASSERT_GE(index, 0);
    const TCentral *attached = db.lcentrais.Items(index);
    ASSERT_EQ(attached->liavs.Count(), 1);
    // The address a freshly attached central gives its own IR blaster.
    const int ownBlaster = attached->liavs.Items(0)->mac;
    int radio = -1;
    // The type 10 device's address, which the seed must leave free.
    for (const TDispositivos *d : attached->ldispositivos) {
        if (d->tipo == 10)
            radio = d->mac;
    }
    ASSERT_GT(radio, 0);

    const auto seed =
        large_account::largeSeed((TestPaths::dataDir() + u"/seed/demo.json"_s).toStdString());
    const auto &tables = seed["tables"];
    ASSERT_EQ(tables["iavs"].size(), std::size_t(large_account::centralCount));
    // Each seeded blaster must be at the attached central's blaster address, with a type 4 device
    // at that address under the same user link.
    for (const auto &blaster : tables["iavs"]) {
        ASSERT_EQ(blaster["mac"].get<int>(), ownBlaster);
        const auto device = std::find_if(
            tables["dispositivos"].begin(), tables["dispositivos"].end(), [&](const auto &d) {
                return d["user_central_local_id"] == blaster["user_central_local_id"] &&
                       d["mac"] == blaster["mac"];
            });
        ASSERT_NE(device, tables["dispositivos"].end());
        EXPECT_EQ((*device)["tipo"].get<int>(), 4);
    }
    // No seeded device may use the radio transmitter's address.
    EXPECT_EQ(std::count_if(tables["dispositivos"].begin(), tables["dispositivos"].end(),
                            [&](const auto &d) { return d["mac"] == radio; }),
              0);
}

TEST_F(CentralsWorkflowTest, AMacDifferingInCaseIsANewCentralOnlyInFullMode)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    // In reduced mode (full false) a MAC differing from the showroom's only in case is the same
    // central: nothing is added and nothing is uploaded.
    auto reduced = makeWorkflow(u"0"_s, false);
    reduced->add_New_Central(u"00-1a-2b-3c-4d-7a"_s, u"192.168.77.20"_s, u"V1.50"_s, u"x"_s);
    EXPECT_EQ(db.lcentrais.Count(), 1);
    EXPECT_TRUE(sync->operations.isEmpty());

    auto full = makeWorkflow();
    // In full mode the same answer makes a second central, and the showroom stays not found.
    full->add_New_Central(u"00-1a-2b-3c-4d-7a"_s, u"192.168.77.20"_s, u"V1.50"_s, u"x"_s);
    ASSERT_EQ(db.lcentrais.Count(), 2);
    EXPECT_FALSE(showroom()->ativo);
    EXPECT_EQ(db.lcentrais.Items(1)->mac, u"00-1a-2b-3c-4d-7a"_s);
}

TEST_F(CentralsWorkflowTest, IndiceIsNeverReused)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    auto w = makeWorkflow();
    // The expectations show 30 already taken in the fixture's account. The first attach skips both
    // 30s and takes 7; the second skips 7 and 30 and takes 254.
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
    // Every index 0 to 254 is now taken and draws is empty, so each draw gives 0. The attach
    // returns and adds nothing.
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
    // The notice comes only once every known central has answered in the pass; the repeated answer
    // does not show it again.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Firmware novo"_s);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Information);
    w->add_New_Central(u"00-1A-2B-3C-4D-7A"_s, u"192.168.77.20"_s, u"V1.50"_s, u"x"_s);
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(CentralsWorkflowTest, AFailedUploadStopsTheAttachWithTheSyncError)
{
    // The simulator answers sync_central with a SOAP fault, so the attach shows the sync error and
    // makes no default devices.
    ASSERT_NO_FATAL_FAILURE(startSimulator({u"sync_central=soap-fault"_s}));
    auto w = makeWorkflow();
    w->add_New_Central(u"00-00-00-00-00-01"_s, u"192.168.77.31"_s, u"V2.01"_s, u"x"_s);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Erro de sincronismo"_s);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Error);
    ASSERT_EQ(db.lcentrais.Count(), 2); // kept in memory, as appended
    // The new central stays in memory with id 0, never stored.
    EXPECT_EQ(db.lcentrais.Items(1)->id, 0);
    EXPECT_TRUE(db.lcentrais.Items(1)->ldispositivos.isEmpty());
}

TEST_F(CentralsWorkflowTest, OpeningDownloadsThroughTheUsersLinkInFullMode)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    // Marked changed so that opening it must upload it first; in full mode the download then goes
    // through the user's link, 3.
    showroom()->modificado = true;
    auto w = makeWorkflow();
    w->ScrollBoxCentraisItensOnClick(showroom());
    EXPECT_EQ(sync->operations, QStringList{u"sync_central"_s});
    EXPECT_FALSE(showroom()->modificado);
    EXPECT_EQ(downloads, QList<int>{3});
    // The prefix, then " | B:" and the name, then "| F:" and the firmware.
    EXPECT_EQ(caption_, u"Kivo | B:Showroom Kivo| F:V1.50"_s);
    EXPECT_EQ(devicePages, 1);
    EXPECT_EQ(session.current_central, showroom());
    EXPECT_FALSE(ui.waitVisible);

    // In reduced mode opening goes to the configuration page and downloads nothing more.
    auto reduced = makeWorkflow(u"0"_s, false);
    reduced->ScrollBoxCentraisItensOnClick(showroom());
    EXPECT_EQ(configurationPages, 1);
    EXPECT_EQ(downloads.size(), 1);
}

TEST_F(CentralsWorkflowTest, OpeningAChangedCentralUploadsItOnce)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    session.login.Senha_Usuario = sync->Senha_Usuario();
    // A real SOAP client on the simulator's endpoint, so the download and the upload go through
    // the service rather than the fixture's stubs.
    SoapClient client{std::make_shared<HttpSoapTransport>(
        std::make_shared<HttpClient>(std::chrono::milliseconds(5000)))};
    client.setWsdlLocation(account->endpoint() + u"?wsdl"_s);
    CentralDownload downloads{client, session.login, ui, {}};
    ServiceCentralsCloud cloud{downloads, client, session.login, ui};
    CentralsWorkflow w{services(), *this, cloud};

    // Opened unchanged, and opened after discovery has changed it: the download uploads the
    // central first, the changed centrals are uploaded before; either way once.
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        showroom()->modificado = changed;
        // Marks where this pass's operations start, so only they are counted.
        const qsizetype before = cloudOperations().size();
        w.ScrollBoxCentraisItensOnClick(showroom());
        EXPECT_EQ(cloudOperations().mid(before).count(u"sync_central"_s), 1);
        EXPECT_FALSE(showroom()->modificado);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
    EXPECT_EQ(devicePages, 2);
}

// Every upload is accepted; the record kind and the id sent are remembered.
class AcceptingSync final : public SyncService
{
public:
    // Keeps each call as the operation name and its first argument, and always returns 1.
    int call(const QString &operation, const QVariantList &args) override
    {
        calls.append(operation + u' ' + args.value(0).toString());
        return 1;
    }
    QString Nome_Usuario() const override { return u"kivo"_s; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 2; }
    QStringList calls;
};

// A pending deletion that goes through leaves the account's list of centrals while the
// changed centrals are uploaded: each changed central is still uploaded once, the one
// after the deletion too.
TEST_F(CentralsWorkflowTest, OpeningUploadsEveryChangedCentralOnceAcrossADeletion)
{
    AcceptingSync accepting;
    const PageServices s = services();
    // The fixture's services with the sync service swapped for the accepting one; the fixture
    // serves as view and cloud.
    CentralsWorkflow w{{s.session, s.link, s.ui, s.pacer, s.state, accepting, {}}, *this, *this};
    showroom()->modificado = true;
    // -5 is a pending deletion; 6 and 7 are changed centrals after it in the list. All are marked,
    // along with the showroom.
    for (const int id : {-5, 6, 7}) {
        TCentral *c = db.addCentral();
        c->id = id;
        c->mac = u"00-1A-2B-3C-4D-0"_s + QString::number(std::abs(id));
        c->modificado = true;
    }
    w.ScrollBoxCentraisItensOnClick(showroom());
    QStringList centrals = accepting.calls.filter(u"sync_central"_s);
    centrals.sort();
    // Sorted so order does not matter: each of the four centrals is sent once, the deletion
    // appearing as 5.
    EXPECT_EQ(centrals, (QStringList{u"sync_central 3"_s, u"sync_central 5"_s, u"sync_central 6"_s,
                                     u"sync_central 7"_s}));
    // The deleted central has left the list and none stays marked.
    EXPECT_EQ(db.lcentrais.Count(), 3);
    for (const TCentral *c : db.lcentrais)
        EXPECT_FALSE(c->modificado) << c->id;
    EXPECT_EQ(downloads, QList<int>{3});
}

// After an import the page lists the copies with their links and new orders, without a
// new login; what memory holds already (a pending deletion included) stays as it is.
TEST_F(CentralsWorkflowTest, AfterAnImportTheNewCentralsJoinTheAccount)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    session.login.Senha_Usuario = sync->Senha_Usuario();
    session.login.current_usuario = db.addUser();
    SoapClient client{std::make_shared<HttpSoapTransport>(
        std::make_shared<HttpClient>(std::chrono::milliseconds(5000)))};
    client.setWsdlLocation(account->endpoint() + u"?wsdl"_s);
    CentralDownload downloads{client, session.login, ui, {}};
    ServiceCentralsCloud cloud{downloads, client, session.login, ui};
    CentralsWorkflow w{services(), *this, cloud};
    NoImportView view;
    ImportWorkflow import{client, session.login, nullptr, ui, view, {}};
    // The import copies the "origem" account's configuration into the current account.
    ASSERT_EQ(import.importConfiguration(u"origem"_s, u"origem1234"_s).outcome,
              ImportWorkflow::Outcome::Copied);

    // Its deletion waits for the next upload.
    showroom()->id = -showroom()->id;
    showroom()->modificado = true;
    // Two passes: the second must add nothing more, so the counts stay while only rebuilds grows.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        w.addNewAccountCentrals();
        ASSERT_EQ(db.lcentrais.Count(), 3);
        EXPECT_EQ(showroom()->id, -3);
        EXPECT_EQ(db.lusercentrallocals.Count(), 3);
        EXPECT_EQ(session.login.current_usuario->user_central_local_ref.Count(), 2);
        EXPECT_EQ(rebuilds, pass + 1);
    }
    // The copies get orders 2 and 3, and each has one link pointing back to it.
    for (const auto &[nome, ordem] : {std::pair{u"Loja Centro"_s, 2}, {u"Escritório"_s, 3}}) {
        SCOPED_TRACE(nome.toStdString());
        const auto found = std::find_if(db.lcentrais.begin(), db.lcentrais.end(),
                                        [&](const TCentral *c) { return c->nome == nome; });
        ASSERT_NE(found, db.lcentrais.end());
        EXPECT_EQ((*found)->ordem, ordem);
        ASSERT_EQ((*found)->user_central_local_ref.Count(), 1);
        EXPECT_EQ((*found)->user_central_local_ref.Items(0)->central_ref, *found);
    }
    // Only the two copies are shown; the showroom is a pending deletion.
    EXPECT_EQ(w.centralsForTiles().size(), 2);
    EXPECT_EQ(ui.messages.size(), 1) << "only the import's own success message";
}

// The search keeps the centrals whose name or MAC holds the text, in any case; blank and
// "*" show every one; pending deletions stay out either way.
TEST_F(CentralsWorkflowTest, SearchKeepsTheCentralsWhoseNameOrMacHoldsTheText)
{
    auto w = makeWorkflow();
    // -42 is a pending deletion, so the "casa" search leaves it out though its name matches.
    for (const auto &[id, nome, mac] : {std::tuple{40, u"Casa de Praia"_s, u"00-1A-2B-3C-4D-8E"_s},
                                        {41, u"Loja Centro"_s, u"00-1A-2B-3C-4D-8F"_s},
                                        {-42, u"Casa Velha"_s, u"00-1A-2B-3C-4D-90"_s}}) {
        TCentral *c = db.addCentral();
        c->id = id;
        c->nome = nome;
        c->mac = mac;
        c->modificado = id < 0;
    }
    const struct
    {
        const char16_t *search;
        QStringList names;
    } cases[] = {
        {u"", {u"Showroom Kivo"_s, u"Casa de Praia"_s, u"Loja Centro"_s}},
        {u" * ", {u"Showroom Kivo"_s, u"Casa de Praia"_s, u"Loja Centro"_s}},
        {u"  casa ", {u"Casa de Praia"_s}},
        {u"4d-8f", {u"Loja Centro"_s}},
        {u"nada", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.search).toStdString());
        QStringList names;
        for (const TCentral *central : w->centralsForTiles(QString::fromUtf16(c.search)))
            names.append(central->nome);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(CentralsWorkflowTest, AFailedListingOfTheAccountSaysSo)
{
    auto w = makeWorkflow();
    // The fixture's listing throws, so the workflow shows the sync error, adds nothing and does
    // not rebuild.
    w->addNewAccountCentrals();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(db.lcentrais.Count(), 1);
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(CentralsWorkflowTest, DeletingRemovesTheCentralAndItsLinkOnceConfirmed)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    auto w = makeWorkflow();
    TCentral *central = showroom();
    // With the upload accepted, the central and its user link leave memory. The deletion includes
    // a 2000 ms wait.
    w->ApagaItemCentral(central);
    EXPECT_TRUE(db.lcentrais.isEmpty());
    EXPECT_TRUE(db.lusercentrallocals.isEmpty());
    EXPECT_EQ(session.ptodelete, nullptr);
    EXPECT_FALSE(ui.waitVisible);
    EXPECT_TRUE(pacer.waits().contains(2000));
    EXPECT_TRUE(w->centralsForTiles().isEmpty());
}

TEST_F(CentralsWorkflowTest, AFailedDeletionStaysPendingAndIsRetried)
{
    // "soap-fault:1" fails only the first sync_central, going by the expectations. The deletion
    // stays pending as id -3, still marked and hidden from the tiles.
    ASSERT_NO_FATAL_FAILURE(startSimulator({u"sync_central=soap-fault:1"_s}));
    auto w = makeWorkflow();
    w->ApagaItemCentral(showroom());
    ASSERT_EQ(db.lcentrais.Count(), 1);
    EXPECT_EQ(showroom()->id, -3);
    EXPECT_TRUE(showroom()->modificado);
    EXPECT_EQ(session.ptodelete, nullptr);
    EXPECT_TRUE(w->centralsForTiles().isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(ui.waitVisible);

    // The next upload of the account's changed centrals sends the deletion again.
    TCentral *other = db.addCentral();
    other->id = 9;
    other->mac = u"00-1A-2B-3C-4D-7B"_s;
    TCentral *pending = showroom();
    // Opening another central first uploads the changed ones, which resends the deletion. It now
    // goes through and the showroom leaves the list: two sync_central calls in all.
    w->ScrollBoxCentraisItensOnClick(other);
    EXPECT_EQ(db.lcentrais.IndexOf(pending), -1);
    EXPECT_EQ(sync->operations.count(u"sync_central"_s), 2);
}

TEST_F(CentralsWorkflowTest, ACentralNeverUploadedIsDeletedOnlyInMemory)
{
    // Without a simulator any upload fails the test: negating id 0 would send an insert.
    auto w = makeWorkflow();
    TCentral *fresh = db.addCentral();
    fresh->mac = u"00-00-00-00-00-05"_s;
    session.current_central = fresh;
    // A central with id 0 is removed from memory only. The opened-central pointer is cleared and
    // the page rebuilt.
    w->ApagaItemCentral(fresh);
    EXPECT_EQ(db.lcentrais.Count(), 1);
    EXPECT_EQ(w->centralsForTiles(), QList<TCentral *>{showroom()});
    EXPECT_EQ(session.current_central, nullptr);
    EXPECT_GT(rebuilds, 0);
}

TEST_F(CentralsWorkflowTest, RenameUploadsAtOnceAndOrderStaysInRange)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    auto w = makeWorkflow();
    // A rename is uploaded at once, leaving the central unmarked.
    w->renameCentral(showroom(), u"Loja"_s);
    EXPECT_EQ(sync->operations, QStringList{u"sync_central"_s});
    EXPECT_FALSE(showroom()->modificado);
    EXPECT_EQ(showroom()->nome, u"Loja"_s);

    // 150 is clamped to 99, and the central is only marked for a later upload.
    w->setOrdem(showroom(), 150);
    EXPECT_EQ(showroom()->ordem, 99);
    EXPECT_TRUE(showroom()->modificado);
}

} // namespace
