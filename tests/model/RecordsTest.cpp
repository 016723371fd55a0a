/*
 * Tests the record types and their tables: the defaults a new record gets from each add call, and
 * the operation code derived from the sign of an id. It also covers camera URL building, the
 * matching rules of the table lookups, and which objects are freed when a TBancoDados is
 * destroyed. Records are made through the database, which owns them. The tables only hold pointers
 * in insertion order, so removing a record from a table frees nothing.
 */
#include "model/EstruturaDeDados.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <limits>

using namespace Qt::StringLiterals;

TEST(Records, FreshRecordsCarryTheirDefaults)
{
    // Designated initializers set the session values that new records copy: scenes and user scenes
    // take the user id, and new users take the language.
    TBancoDados db(SessionDefaults{.loggedInUserId = 42, .language = 2052});

    TCentral *central = db.addCentral();
    EXPECT_EQ(central->id, 0);
    EXPECT_FALSE(central->modificado);
    // The MAC default is the text "0", not an empty string.
    EXPECT_EQ(central->mac, u"0"_s);
    EXPECT_EQ(central->ordem, 1);
    EXPECT_EQ(central->bancodados_pai, &db);

    Tcenas *scene = db.addScene(central);
    EXPECT_EQ(scene->user_id, 42);
    for (int field : {scene->minuto, scene->hora, scene->semana, scene->dia, scene->mes})
        EXPECT_EQ(field, 254);

    Tcenascargasblocos *step = db.addSceneStep(scene);
    // Both user-central-local fields of a new step start at -1.
    EXPECT_EQ(step->user_central_local_id, -1);
    EXPECT_EQ(step->temp_ucl, -1);

    TCargas *load = db.addLoad(db.addDevice(central));
    EXPECT_EQ(load->dimming_speed, -1);

    Tusuario *user = db.addUser();
    EXPECT_EQ(user->client, -1);
    EXPECT_EQ(user->def_lang, 2052);

    // The logged-in user changes during login, after the database was made.
    db.session.loggedInUserId = 7;
    // The id is read from the session when the record is added, so the change made on the line
    // before shows up.
    EXPECT_EQ(db.addUserScene()->user_id, 7);

    const TCameraJSONRecognized *camera = db.addCamera(central);
    const TCameraJSONNetWorkNetCommon &net = camera->NetWorkNetCommon;
    EXPECT_EQ(camera->id, 0);
    // Every one of these integer fields of a new camera, including the network ports, starts at
    // -1.
    for (int field : {camera->Ret, camera->IconesID, camera->UserCentralLocal, camera->TipoCamera,
                      camera->Channel, net.HttpPort, net.MaxBps, net.SSLPort, net.TCPMaxConn,
                      net.TCPPort, net.UDPPort})
        EXPECT_EQ(field, -1);
    EXPECT_FALSE(net.UseHSDownLoad);
    EXPECT_EQ(camera->CentralPai, central);
}

// The operation code and the id sent follow the sign of the id; the record keeps its
// id, so a deletion stays marked until the service confirms it.
TEST(Records, SynctypeMapsTheIdStateToTheOperationCode)
{
    struct Case
    {
        int id, code, sent;
    };
    const int minInt = std::numeric_limits<int>::min();
    // Worked cases: -7 gives code 3 and sends 7; 0 gives 1 and sends 0; 12 gives 2 and sends 12.
    // The lowest int has no positive counterpart in int, and this case expects it to be sent
    // unchanged.
    for (const Case &c :
         {Case{-7, 3, 7}, Case{0, 1, 0}, Case{12, 2, 12}, Case{minInt, 3, minInt}}) {
        TIdObject record;
        record.id = c.id;
        EXPECT_EQ(record.synctype(), c.code) << c.id;
        EXPECT_EQ(record.uploadId(), c.sent) << c.id;
        EXPECT_EQ(record.id, c.id) << c.id;
    }
}

TEST(Records, BaseSyncOnlyClearsModified)
{
    Tgerador type;
    type.id = 5;
    type.modificado = true;
    // A record type without its own sync returns 0 for a null argument, clears the modified flag
    // and leaves the id alone.
    EXPECT_EQ(type.sync(nullptr), 0);
    EXPECT_FALSE(type.modificado);
    EXPECT_EQ(type.id, 5);
}

TEST(Records, CameraClearAndMountUrl)
{
    TBancoDados db;
    TCameraJSONRecognized *camera = db.addCamera(db.addCentral());
    camera->NetWorkNetCommon.HostIP = u"10.0.0.9"_s;
    camera->NetWorkNetCommon.TCPPort = 34567;
    camera->User = u"admin"_s;
    camera->Password = u"p&w"_s;
    camera->Channel = 1;
    // The URL is built from host, port, user, password and channel followed by stream=0.sdp.
    // Building it also marks the camera modified.
    camera->MountURL();
    EXPECT_EQ(camera->URL,
              u"rtsp://10.0.0.9:34567/user=admin&password=p&w&channel=1&stream=0.sdp"_s);
    EXPECT_TRUE(camera->modificado);

    camera->id = 3;
    // Clear empties the connection fields, sets the numbers back to -1 and unlinks the parent
    // central, but keeps the id.
    camera->Clear();
    EXPECT_TRUE(camera->URL.isEmpty());
    EXPECT_TRUE(camera->NetWorkNetCommon.HostIP.isEmpty());
    EXPECT_EQ(camera->NetWorkNetCommon.TCPPort, -1);
    EXPECT_EQ(camera->Channel, -1);
    EXPECT_EQ(camera->CentralPai, nullptr);
    EXPECT_EQ(camera->id, 3);
}

TEST(Records, IrDatabaseRecordsStartCleared)
{
    TIRMarcas brands;
    // A default-constructed brand has id -1; the two-argument constructor takes an id and a name.
    brands.Add(std::make_unique<TIRMarca>());
    brands.Add(std::make_unique<TIRMarca>(9, u"Acme"_s));
    EXPECT_EQ(brands.GetMarcaIR(0)->id, -1);
    EXPECT_EQ(brands.GetMarcaIR(1)->id, 9);
    EXPECT_EQ(brands.GetMarcaIR(1)->nome, u"Acme"_s);
    // GetMarcaIR checks its index and throws past the last item.
    EXPECT_THROW(brands.GetMarcaIR(2), std::out_of_range);

    const TIRFuncao function;
    EXPECT_EQ(function.id, -1);
    EXPECT_EQ(function.modelo, -1);
    EXPECT_EQ(TIREquipamento().Marca, -1);
    EXPECT_EQ(TIRModelo().Equipamento, -1);
}

TEST(Tables, KeepInsertionOrderAndNeverFree)
{
    TBancoDados db;
    TCentral *a = db.addCentral();
    TCentral *b = db.addCentral();
    TCentral *c = db.addCentral();
    // Remove returns the index the record had, or -1 when the record is not in the table.
    EXPECT_EQ(db.lcentrais.Remove(b), 1);
    EXPECT_EQ(db.lcentrais.Remove(b), -1);
    ASSERT_EQ(db.lcentrais.Count(), 2);
    EXPECT_EQ(db.lcentrais[0], a);
    EXPECT_EQ(db.lcentrais[1], c);
    // A record taken out of its table stays usable until its database goes.
    b->nome = u"still here"_s;
    // Clear empties the table without freeing anything, so the central keeps its database link.
    db.lcentrais.Clear();
    EXPECT_EQ(a->bancodados_pai, &db);
    // Delete checks its index; on an empty table, index 0 is out of range.
    EXPECT_THROW(db.lcentrais.Delete(0), std::out_of_range);
}

TEST(Tables, LookupsFollowTheirMatchingRules)
{
    TBancoDados db;
    TCentral *central = db.addCentral();

    // getIndexById: exact id, first match wins.
    for (int id : {-5, 5, 5})
        db.addRoom(central)->id = id;
    // With ids -5, 5, 5, the first 5 is at index 1. The negative id is matched like any other, and
    // 6 is absent.
    EXPECT_EQ(central->lambientes.getIndexById(5), 1);
    EXPECT_EQ(central->lambientes.getIndexById(-5), 0);
    EXPECT_EQ(central->lambientes.getIndexById(6), -1);

    // Central MAC: text, case-sensitive, a central marked for deletion is found.
    central->mac = u"AA-BB-CC-00-11-22"_s;
    central->id = -3;
    // A central with a negative id is still found by its MAC.
    EXPECT_EQ(db.lcentrais.getIndexByMac(u"AA-BB-CC-00-11-22"_s), 0);
    EXPECT_EQ(db.lcentrais.getIndexByMac(u"aa-bb-cc-00-11-22"_s), -1);

    // Device and blaster MAC: integer, rows marked for deletion are skipped.
    TDispositivos *gone = db.addDevice(central);
    gone->mac = 17;
    gone->id = -1;
    db.addDevice(central)->mac = 3;
    db.addDevice(central)->mac = 17;
    // Index 0 has mac 17 but a negative id, so the match is the device at index 2.
    EXPECT_EQ(central->ldispositivos.getIndexByMac(17), 2);
    EXPECT_EQ(central->ldispositivos.getIndexByMac(99), -1);
    Tiavs *goneBlaster = db.addIrBlaster(central);
    goneBlaster->mac = 17;
    goneBlaster->id = -8;
    // The only blaster with mac 17 is marked deleted, so there is no match until a second one is
    // added at index 1.
    EXPECT_EQ(central->liavs.getIndexByMac(17), -1);
    db.addIrBlaster(central)->mac = 17;
    EXPECT_EQ(central->liavs.getIndexByMac(17), 1);

    // Cameras: exact MAC for the lookup, upper-cased MAC for the count; deletions skipped.
    const QString mac = u"00:12:AB:CD:EF:01"_s;
    TCameraJSONRecognized *deleted = db.addCamera(central);
    deleted->NetWorkNetCommon.mac = mac;
    deleted->id = -2;
    TCameraJSONRecognized *lower = db.addCamera(central);
    lower->NetWorkNetCommon.mac = mac.toLower();
    TCameraJSONRecognized *exact = db.addCamera(central);
    exact->NetWorkNetCommon.mac = mac;
    EXPECT_EQ(central->lcameras.getCameraByMac(mac), exact);
    EXPECT_EQ(central->lcameras.getCameraByMac(u"none"_s), nullptr);
    // The count compares upper-cased MACs, so the lower-case camera and the exact one both count,
    // but the deleted one does not.
    EXPECT_EQ(central->lcameras.getQtdCameraByMac(mac), 2);

    // Icons by id.
    Ticone *icon = db.addIcon();
    icon->id = 30;
    EXPECT_EQ(db.licones.findById(30), icon);
    EXPECT_EQ(db.licones.findById(31), nullptr);
}

TEST(Tables, DeviceTypeLookupReadsVersaoAsADecimalNumber)
{
    TBancoDados db;
    struct Row
    {
        int tipo;
        QString versao;
    };
    for (const Row &row : {Row{4, u"abc"_s}, Row{3, u"2"_s}, Row{4, u"02"_s}, Row{4, u"2"_s},
                           Row{4, u""_s}, Row{5, u" 7"_s}}) {
        Tgerador *type = db.addDeviceType();
        type->tipo = row.tipo;
        type->versao = row.versao;
    }
    // Row 2 ("02") reads as 2 and comes before row 3 ("2"), so the first match in table order
    // wins.
    EXPECT_EQ(db.lgeradores.getGeradorByTipoAndVersao(4, 2), db.lgeradores[2]);
    EXPECT_EQ(db.lgeradores.getGeradorByTipoAndVersao(3, 2), db.lgeradores[1]);
    // Neither "abc" nor "" counts as 0, and " 7" with a leading blank does not read as 7.
    EXPECT_EQ(db.lgeradores.getGeradorByTipoAndVersao(4, 0), nullptr);
    EXPECT_EQ(db.lgeradores.getGeradorByTipoAndVersao(5, 7), nullptr);
    EXPECT_EQ(db.lgeradores.getGeradorByTipoAndVersao(9, 2), nullptr);
}

// Builds a central with one record of every kind below it, linked to a user through a
// user-central link of another database, and a tile; then destroys the database.
// The sanitizer build reports any record left behind or freed twice; the link of the
// other database and the tile's owner must survive.
TEST(Ownership, DestroyingTheDatabaseFreesTheTreeButNotWhatLinksPointTo)
{
    // This link belongs to another database, so destroying the inner database must not free it.
    TBancoDados other;
    Tusercentrallocal *foreignLink = other.addUserCentralLink();
    foreignLink->id = 77;

    QObject tileParent;
    auto *tile = new QObject(&tileParent);
    auto *keptTile = new QObject(&tileParent);

    {
        TBancoDados db;
        TCentral *central = db.addCentral();
        central->carousel_item = tile;
        central->user_central_local_ref.Add(foreignLink);
        Tusuario *user = db.addUser();
        Tusercentrallocal *link = db.addUserCentralLink();
        link->usuario_ref = user;
        link->central_ref = central;
        user->user_central_local_ref.Add(link);
        central->user_central_local_ref.Add(link);

        TDispositivos *device = db.addDevice(central);
        db.addLoad(device);
        db.addMonitoringChannel(device);
        Tcenas *scene = db.addScene(central);
        Tcenascargasblocos *step = db.addSceneStep(scene);
        Tiavs *blaster = db.addIrBlaster(central);
        Tiavscanais *channel = db.addIrChannel(blaster);
        Tiavsirs *code = db.addIrCode(channel);
        step->carga_ou_canal_pai = channel;
        Tkeypad *keypad = db.addKeypad(central);
        db.addKeypadKey(keypad);
        db.addKeypadPassword(keypad);
        db.addCamera(central);
        db.addRoom(central);
        db.addWebControlButton(db.addWebControl(central))->iav_ir_id = code->id;
        db.addIcon();
        db.addDeviceType();
        db.addUserScene();
        // A record made with create is owned even when it is never added to a table: the 21
        // records added above plus this one give 22.
        db.create<TCentral>(); // made but never appended anywhere
        EXPECT_EQ(db.recordCount(), 22);

        // Taking the central out of its table does not free anything.
        db.lcentrais.Remove(central);
        EXPECT_EQ(keypad->central_pai, central);
        EXPECT_EQ(central->ldispositivos[0], device);
    }

    EXPECT_EQ(foreignLink->id, 77);
    // The central's tile goes with it (deferred); other tiles stay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tileParent.children().size(), 1);
    EXPECT_EQ(tileParent.children().value(0), keptTile);
}

TEST(Ownership, TileReferenceClearsItselfWhenThePageDestroysTheTile)
{
    TBancoDados db;
    TCentral *central = db.addCentral();
    {
        QObject tile;
        central->carousel_item = &tile;
        EXPECT_EQ(central->carousel_item.get(), &tile);
    }
    // The tile reference follows the QObject's lifetime: once the tile is destroyed at the end of
    // the block, get() returns null.
    EXPECT_EQ(central->carousel_item.get(), nullptr);
}
