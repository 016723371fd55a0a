/*
 * Tests the XML readers that turn a table document into records. Each direct child element of the
 * root is one row; its attributes fill the record's fields, and the record is appended to the
 * given table and linked to its parent and database. Integer and text attributes follow fixed
 * rules. Malformed XML raises XmlParseError and a bad number raises XmlConversionError. The
 * parameters reader returns a single record, and the offline readers take a file path instead of
 * text.
 */
#include "model/ProcessamentoDoXML.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Wraps row elements in an XML declaration and a root element, the shape every reader below
// expects.
QString rows(const QString &body)
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><tabela>"_s + body + u"</tabela>"_s;
}

} // namespace

// Every reader fills its fields from the right attributes (including the renamed ones)
// and links the record to its parent.
TEST(XmlReaders, FillFieldsFromTheirAttributes)
{
    TBancoDados db;
    // The readers take the table to fill and the database; this one appends one central per row.
    getXmlCentral(db.lcentrais, db,
                  rows(u"<row id=\"5\" icones_id=\"2\" indice=\"3\" mac=\"AA-BB\" nome=\"Casa\" "
                       "versao_firmware=\"1.2\" ordem=\"4\" IP=\"10.0.0.1\"/>"_s));
    ASSERT_EQ(db.lcentrais.Count(), 1);
    TCentral *central = db.lcentrais[0];
    EXPECT_EQ(central->id, 5);
    EXPECT_EQ(central->icones_id, 2);
    EXPECT_EQ(central->indice, 3);
    EXPECT_EQ(central->mac, u"AA-BB"_s);
    EXPECT_EQ(central->nome, u"Casa"_s);
    EXPECT_EQ(central->versao_firmware, u"1.2"_s);
    EXPECT_EQ(central->ordem, 4);
    EXPECT_TRUE(central->IP.isEmpty()); // runtime fields are never read
    EXPECT_EQ(central->bancodados_pai, &db);

    Tcenas *scene = db.addScene(central);
    // Some attribute names differ from the field names: cargas_id fills carga_ou_canal_id and
    // ucl_id fills user_central_local_id.
    getXmlCenasCargasBlocos(
        scene->lcenascargasblocos, scene, db,
        rows(u"<item id=\"1\" cenas_id=\"2\" cargas_id=\"3\" blocos_id=\"4\" valor=\"5\" "
             "subvalor=\"6\" valor_string=\"x\" ordem=\"7\" ucl_id=\"8\"/><item id=\"9\"/>"_s));
    const TabelaCenasCargasBlocos &steps = scene->lcenascargasblocos;
    ASSERT_EQ(steps.Count(), 2);
    EXPECT_EQ(steps[0]->carga_ou_canal_id, 3);
    EXPECT_EQ(steps[0]->user_central_local_id, 8);
    EXPECT_EQ(steps[0]->valor_string, u"x"_s);
    EXPECT_EQ(steps[1]->user_central_local_id, 0); // absent ucl_id overrides the -1 default
    // No attribute feeds temp_ucl, so it keeps the constructor's -1.
    EXPECT_EQ(steps[1]->temp_ucl, -1);
    EXPECT_EQ(steps[1]->cena_pai, scene);

    Tiavs *blaster = db.addIrBlaster(central);
    getXmlIAVsCanais(blaster->liavscanais, blaster, db,
                     rows(u"<r id=\"1\" iav_id=\"12\" numero=\"3\"/>"_s));
    EXPECT_EQ(blaster->liavscanais[0]->iavs_id, 12);
    EXPECT_EQ(blaster->liavscanais[0]->iav_pai, blaster);

    Tkeypad *keypad = db.addKeypad(central);
    // dispositivos_id fills keypad_id and cena_id fills funcao.
    getXmlKeypadSenhas(keypad->lsenhakeys, keypad, db,
                       rows(u"<r id=\"1\" dispositivos_id=\"4\" cena_id=\"6\" subfuncao=\"2\" "
                            "tamanho=\"4\" senha=\"1234\" usuario=\"Ana\" ordem=\"1\"/>"_s));
    const Tsenhakey *password = keypad->lsenhakeys[0];
    EXPECT_EQ(password->keypad_id, 4);
    EXPECT_EQ(password->funcao, 6);
    EXPECT_EQ(password->senha, u"1234"_s);
    EXPECT_EQ(password->keypad_pai, keypad);

    // The file attribute fills arquivo.
    getXmlIcones(db.licones, db,
                 rows(u"<r id=\"3\" nome=\"Sala\" file=\"sala.png\" cortina=\"1\"/>"_s));
    EXPECT_EQ(db.licones[0]->arquivo, u"sala.png"_s);
    EXPECT_EQ(db.licones[0]->cortina, 1);

    getXmlUsuariosUpdate(db.lusuarios, db,
                         rows(u"<r id=\"1\" nome=\"ana\" client=\"2\" cidade=\"Recife\" "
                              "telefone2=\"55\"/>"_s));
    // Both readers append to the same table, so the update row is at index 0 and the login row at
    // index 1.
    getXmlUsuarios(db.lusuarios, db, rows(u"<r id=\"2\" cidade=\"Recife\"/>"_s));
    EXPECT_EQ(db.lusuarios[0]->client, 2);
    EXPECT_EQ(db.lusuarios[0]->cidade, u"Recife"_s);
    EXPECT_EQ(db.lusuarios[0]->telefone2, u"55"_s);
    EXPECT_TRUE(db.lusuarios[1]->cidade.isEmpty()); // the login reader takes fewer fields
    EXPECT_EQ(db.lusuarios[1]->client, 0);

    getXmlCenasUsuario(db.lcenastemp, db, rows(u"<r id=\"4\" nome=\"Noite\" hora=\"22\"/>"_s));
    EXPECT_EQ(db.lcenastemp[0]->hora, 22);
    EXPECT_EQ(db.lcenastemp[0]->minuto, 0); // read as absent, not the 254 default
    // User scenes hang off the database, not off a central.
    EXPECT_EQ(db.lcenastemp[0]->central_pai, nullptr);
    EXPECT_EQ(db.lcenastemp[0]->bancodados_pai, &db);
}

TEST(XmlReaders, CameraRowsFillTheNetworkPartAndMountTheUrl)
{
    TBancoDados db;
    TCentral *central = db.addCentral();
    // nome fills NomeApresentacao and port fills TCPPort. Channel is set to 1 even though no
    // attribute gives it.
    getXmlSegurancas(
        central->lcameras, central, db,
        rows(u"<r id=\"3\" nome=\"Portão\" icones_id=\"7\" user_central_local_id=\"9\" "
             "user=\"admin\" pass=\"s\" tipo=\"1\" gateway=\"10.0.0.1\" IP=\"10.0.0.5\" "
             "hostname=\"cam\" mac=\"00:11\" maxbps=\"512\" monmode=\"TCP\" "
             "sslport=\"8443\" submask=\"255.255.255.0\" tcpmaxconn=\"10\" "
             "port=\"34567\" transferplan=\"Quality\" udpport=\"34568\" "
             "usehddownload=\"1\"/><r usehddownload=\"2\"/>"_s));
    ASSERT_EQ(central->lcameras.Count(), 2);
    const TCameraJSONRecognized *camera = central->lcameras[0];
    EXPECT_EQ(camera->NomeApresentacao, u"Portão"_s);
    EXPECT_EQ(camera->IconesID, 7);
    EXPECT_EQ(camera->UserCentralLocal, 9);
    EXPECT_EQ(camera->TipoCamera, 1);
    EXPECT_EQ(camera->Channel, 1);
    EXPECT_EQ(camera->NetWorkNetCommon.HostIP, u"10.0.0.5"_s);
    EXPECT_EQ(camera->NetWorkNetCommon.TCPPort, 34567);
    EXPECT_EQ(camera->NetWorkNetCommon.HttpPort, -1); // never read
    EXPECT_TRUE(camera->NetWorkNetCommon.UseHSDownLoad);
    // The URL is mounted from the row's IP, port, user and pass.
    EXPECT_EQ(camera->URL, u"rtsp://10.0.0.5:34567/user=admin&password=s&channel=1&stream=0.sdp"_s);
    EXPECT_FALSE(camera->modificado); // nothing to upload after a download
    EXPECT_EQ(camera->CentralPai, central);
    // Only "1" reads as true; "2" gives false.
    EXPECT_FALSE(central->lcameras[1]->NetWorkNetCommon.UseHSDownLoad);
    // An absent port reads 0, which replaces the -1 default.
    EXPECT_EQ(central->lcameras[1]->NetWorkNetCommon.TCPPort, 0);
}

// Attribute rules: integers absent or empty read 0, texts absent read empty (overriding
// constructor defaults), signs are accepted.
TEST(XmlReaders, AttributeRulesOverrideConstructorDefaults)
{
    TBancoDados db;
    // A negative id is accepted. The absent mac and ordem replace the "0" and 1 defaults with
    // empty and 0.
    getXmlCentral(db.lcentrais, db, rows(u"<row id=\"-4\" nome=\"x\"/>"_s));
    EXPECT_EQ(db.lcentrais[0]->mac, u""_s);
    EXPECT_EQ(db.lcentrais[0]->ordem, 0);
    EXPECT_EQ(db.lcentrais[0]->id, -4);

    TDispositivos *device = db.addDevice(db.lcentrais[0]);
    // The element names a, b and c do not matter. "+1" reads as 1, and the full 32-bit range is
    // accepted.
    getXmlCargas(device->lcargas, device, db,
                 rows(u"<a id=\"+1\" dimming_speed=\"\"/><b id=\"2\"/><c dimming_speed=\"3\" "
                      "offset=\"2147483647\" range=\"-2147483648\"/>"_s));
    ASSERT_EQ(device->lcargas.Count(), 3);
    EXPECT_EQ(device->lcargas[0]->id, 1);
    EXPECT_EQ(device->lcargas[0]->dimming_speed, 0);
    EXPECT_EQ(device->lcargas[1]->dimming_speed, 0);
    EXPECT_EQ(device->lcargas[2]->dimming_speed, 3);
    EXPECT_EQ(device->lcargas[2]->offset, 2147483647);
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit in int, so a
    // plain negated literal would not be an int.
    EXPECT_EQ(device->lcargas[2]->range, -2147483647 - 1);
    EXPECT_EQ(device->lcargas[2]->dispositivo_pai, device);
}

TEST(XmlReaders, DocumentShapes)
{
    struct Case
    {
        const char *what;
        QString xml;
        int rows;
    };
    // Empty or blank text gives no rows and no error. Any element name, including a namespaced
    // one, is a row, but only direct children of the root count.
    const Case cases[] = {
        {"empty text", u""_s, 0},
        {"blank text", u"  \n"_s, 0},
        {"root without children", u"<tabela/>"_s, 0},
        {"any row names",
         u"<x><row id=\"1\"/><item id=\"2\"/><ns:r xmlns:ns=\"u\" id=\"3\"/></x>"_s, 3},
        {"grandchildren are not rows", u"<x><row id=\"1\"><row id=\"9\"/></row></x>"_s, 1},
        {"text and comments are skipped", u"<x>t<!-- c --><row id=\"1\"/>u</x>"_s, 1},
    };
    for (const Case &c : cases) {
        TBancoDados db;
        TCentral *central = db.addCentral();
        getXmlAmbientes(central->lambientes, central, db, c.xml);
        EXPECT_EQ(central->lambientes.Count(), c.rows) << c.what;
    }
}

TEST(XmlReaders, ErrorsRaiseAndKeepRowsReadBefore)
{
    struct Case
    {
        const char *what;
        QString xml;
        bool conversion;
        int rowsKept;
    };
    // A parse error leaves the table empty even after complete rows. A conversion error keeps the
    // rows before the bad one: two rows in "letters" and one in "above 32 bits".
    const Case cases[] = {
        {"not closed", u"<x><row id=\"1\"/>"_s, false, 0},
        {"two roots", u"<x/><y/>"_s, false, 0},
        {"duplicate attribute", u"<x><r id=\"1\" id=\"2\"/></x>"_s, false, 0},
        {"undeclared prefix", u"<x><p:r id=\"1\"/></x>"_s, false, 0},
        {"garbage after rows", u"<x><r id=\"1\"/></x>junk"_s, false, 0},
        {"letters", u"<x><r id=\"1\"/><r id=\"2\"/><r id=\"abc\"/><r id=\"4\"/></x>"_s, true, 2},
        {"blank padding", u"<x><r id=\" 1\"/></x>"_s, true, 0},
        {"hexadecimal", u"<x><r id=\"0x10\"/></x>"_s, true, 0},
        {"sign only", u"<x><r id=\"-\"/></x>"_s, true, 0},
        {"above 32 bits", u"<x><r id=\"1\"/><r icones_id=\"2147483648\"/></x>"_s, true, 1},
    };
    // Integers must be plain decimal digits with an optional sign: a leading blank, hex, a lone
    // sign or a value past 2147483647 is a conversion error.
    for (const Case &c : cases) {
        TBancoDados db;
        TCentral *central = db.addCentral();
        try {
            getXmlControlesWeb(central->lcontrolesweb, central, db, c.xml);
            // Reached only when the reader returns without throwing.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const XmlConversionError &) {
            EXPECT_TRUE(c.conversion) << c.what;
        } catch (const XmlParseError &) {
            EXPECT_FALSE(c.conversion) << c.what;
        }
        EXPECT_EQ(central->lcontrolesweb.Count(), c.rowsKept) << c.what;
    }
}

TEST(XmlReaders, ParametersTakeTheLastRowAndOnlyOneMeansTrue)
{
    // No rows gives a null result rather than an empty record.
    EXPECT_EQ(getXmlParametros(rows({})), nullptr);

    // The result is the last row alone: its id 3 and its flags. Only "1" means true, so
    // alfa_atualiza_firmware "2" is false, and absent flags are false.
    auto last = getXmlParametros(
        rows(u"<r alfa_atualiza_firmware=\"1\"/><r alfa_atualiza_firmware=\"1\"/>"
             "<r id=\"3\" alfa_atualiza_firmware=\"2\" alfa_substitui_dispositivos=\"1\" "
             "beta_substitui_dispositivo=\"1\" cliente_atualiza_software=\"1\" "
             "beta_atualiza_ordem_central=\"1\"/>"_s));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->id, 3);
    EXPECT_FALSE(last->alfa_atualiza_firmware);
    // The plural attribute alfa_substitui_dispositivos fills the singular field.
    EXPECT_TRUE(last->alfa_substitui_dispositivo);
    EXPECT_FALSE(last->beta_substitui_dispositivo); // wrong attribute name
    EXPECT_TRUE(last->cliente_atualiza_software);
    EXPECT_TRUE(last->beta_atualiza_ordem_central);
    EXPECT_FALSE(last->alfa_atualiza_ordem_central);

    // Flags are read as integers, so text such as "yes" is a conversion error.
    EXPECT_THROW(getXmlParametros(rows(u"<r alfa_firmware_beta=\"yes\"/>"_s)), XmlConversionError);
}

TEST(XmlReaders, OfflineCataloguesReadFilesWithTheSameRules)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"gerador.xml"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The declared ISO-8859-1 encoding is honoured, so the single byte in the name becomes ã.
        file.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<g><r id=\"1\" tipo=\"4\" "
                   "versao=\"02\" nome=\"Bot\xe3o\" rel_mon_out=\"1\"/></g>");
    }
    TBancoDados db;
    getXmlGeradorOffline(db.lgeradores, db, path);
    ASSERT_EQ(db.lgeradores.Count(), 1);
    EXPECT_EQ(db.lgeradores[0]->nome, u"Botão"_s);
    EXPECT_EQ(db.lgeradores[0]->rel_mon_out, 1);
    // versao "02" read from the file matches version 2.
    EXPECT_EQ(db.lgeradores.getGeradorByTipoAndVersao(4, 2), db.lgeradores[0]);

    // A missing file raises the same parse error as malformed text.
    EXPECT_THROW(getXmlIconesOffline(db.licones, db, dir.filePath(u"missing.xml"_s)),
                 XmlParseError);
}
