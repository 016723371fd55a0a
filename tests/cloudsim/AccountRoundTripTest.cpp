/*
 * Drives the simulator's account service directly, with no sync code in between. Each upload
 * operation is called with an operation code of 1, 2 or 3 (insert, update, delete). The matching
 * download is read back through `rowWithId` to check the effect. `argsFor` turns a name-to-value
 * map into the positional argument list that the operation's declared parameters ask for. The
 * second test checks uploads that must be refused with 0, and the third checks the attributes the
 * downloads carry.
 */
#include "SimulatorFixture.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// One upload operation and the download that must show its rows. Ids refer to the demo
// seed: link 1 and its central's first rows.
struct RoundTrip
{
    // Name looked up in the service description to get its parameter list.
    const char *sync;
    // The download whose rows must show the upload, called with `getArgs`.
    const char *get;
    QVariantList getArgs;
    // Parameters the operation declares but this map lacks are sent as defaults by `argsFor`.
    QVariantMap insert; // parameters of the new row
    const char *field;  // an attribute changed by the update
    // Compared with the row attribute as a string, so the integer 3 must come back as "3".
    QVariant updated;
};

// The parent ids in `insert` must match `getArgs`, or the new row would not be listed. For
// example, `sync_charge` files its row under `dispositivos_id` 3 and reads back
// `get_tabela_cargas` with {3}. The scene block download takes two arguments, {1, 1}.
std::vector<RoundTrip> roundTrips()
{
    return {
        {"sync_device",
         "get_tabela_dispositivos",
         {1},
         {{u"user_central_local_id"_s, 1},
          {u"nome"_s, u"Novo plug"_s},
          {u"tipo"_s, 1},
          {u"versao"_s, u"1"_s},
          {u"mac"_s, 77}},
         "nome",
         u"Plug renomeado"_s},
        {"sync_charge",
         "get_tabela_cargas",
         {3},
         {{u"dispositivos_id"_s, 3},
          {u"nome"_s, u"Carga"_s},
          {u"canal"_s, 2},
          {u"dimming_speed"_s, -1},
          {u"range"_s, 200}},
         "dimming_speed",
         3},
        {"sync_charge_monitor",
         "get_tabela_cargas_monitoramento",
         {3},
         {{u"dispositivos_id"_s, 3}, {u"nome"_s, u"Medida"_s}, {u"canal"_s, 2}},
         "nome",
         u"Medida 2"_s},
        {"sync_iav",
         "get_tabela_iavs",
         {1},
         {{u"user_central_local_id"_s, 1}, {u"mac"_s, 9}, {u"modelo"_s, 4}, {u"nome"_s, u"IR"_s}},
         "nome",
         u"IR quarto"_s},
        {"sync_iav_channel",
         "get_tabela_iavs_canais",
         {1},
         {{u"iav_id"_s, 1}, {u"nome"_s, u"Som"_s}, {u"numero"_s, 2}},
         "quantidade",
         3},
        {"sync_iav_ir",
         "get_tabela_iavs_irs",
         {1},
         {{u"iavs_canais_id"_s, 1},
          {u"nome"_s, u"Mudo"_s},
          {u"codigo"_s, u"0000 006D 0022"_s},
          {u"key"_s, 9}},
         "codigo",
         u"0000 006D 0023"_s},
        {"sync_keypad",
         "get_tabela_keypads",
         {1},
         {{u"user_central_local_id"_s, 1},
          {u"nome"_s, u"Keypad"_s},
          {u"mac"_s, 40},
          {u"tipo"_s, 2},
          {u"entradas"_s, 4},
          {u"versao"_s, u"1"_s}},
         "versao",
         u"2"_s},
        {"sync_keypad_key",
         "get_tabela_keypads_keys",
         {1},
         {{u"keypad_id"_s, 1}, {u"key"_s, 62}, {u"tipo"_s, 1}},
         "funcao",
         2},
        {"sync_iat_senhas",
         "get_tabela_iat_senhas",
         {2},
         {{u"dispositivos_id"_s, 2},
          {u"senha"_s, u"111222"_s},
          {u"tamanho"_s, 6},
          {u"usuario"_s, u"Ana"_s},
          {u"ordem"_s, 3}},
         "cena_id",
         1},
        {"sync_scene_task",
         "get_tabela_cenas_agendamento",
         {1},
         {{u"user_central_local_id"_s, 1},
          {u"user_id"_s, 5},
          {u"nome"_s, u"Noite"_s},
          {u"agendamento"_s, 1},
          {u"hora"_s, 22},
          {u"minuto"_s, 0}},
         "hora",
         23},
        {"sync_scene_charge_block",
         "get_tabela_cenas_cargas_blocos",
         {1, 1},
         {{u"cenas_id"_s, 1},
          {u"cargas_id"_s, 3},
          {u"blocos_id"_s, 101},
          {u"valor"_s, 500},
          {u"ucl_id"_s, 1}},
         "valor",
         900},
        {"sync_security_new",
         "get_tabela_seguranca_new",
         {1},
         {{u"user_central_local_id"_s, 1},
          {u"nome"_s, u"Garagem"_s},
          {u"tipo"_s, 200},
          {u"IP"_s, u"192.168.1.90"_s},
          {u"mac"_s, u"00:12:16:AB:CD:99"_s},
          {u"port"_s, 554},
          {u"usehddownload"_s, 1}},
         "IP",
         u"192.168.1.91"_s},
        {"sync_ambiente",
         "get_tabela_ambientes",
         {1},
         {{u"ucl_id"_s, 1}, {u"nome"_s, u"Varanda"_s}, {u"icones_id"_s, 21}},
         "nome",
         u"Varanda gourmet"_s},
        {"sync_controle_web",
         "get_tabela_controles_web",
         {1},
         {{u"ucl_id"_s, 1}, {u"nome"_s, u"Controle Som"_s}},
         "nome",
         u"Controle do som"_s},
        {"sync_botao_controle",
         "get_tabela_botoes_controle",
         {1},
         {{u"controle_id"_s, 1}, {u"iav_ir_id"_s, 2}, {u"key"_s, 9}, {u"keypos"_s, 8}},
         "keypos",
         7},
        {"sync_user_central_local",
         "get_user_central_local",
         {u"demo"_s, md5(u"demo1234"_s)},
         {{u"user_id"_s, 5}, {u"central_id"_s, 3}, {u"local_id"_s, 1}},
         "local_id",
         2},
        {"sync_user_client",
         "get_tabela_usuarios_por_usuario",
         {u"novo"_s},
         {{u"nome"_s, u"novo"_s},
          {u"email"_s, u"novo@example.com"_s},
          {u"senha"_s, md5(u"novo1234"_s)},
          {u"cliente"_s, 2}},
         "email",
         u"outro@example.com"_s},
    };
}

// Walks the declared parameters in their order. "id" and "opc" take the given numbers, other names
// take their value from the map, and an absent Int goes as 0 while any other absent type goes as
// an empty string. Map keys the operation does not declare are dropped.
QVariantList argsFor(const SoapOperation &op, const QVariantMap &values, int id, int opc)
{
    QVariantList args;
    for (const SoapParameter &p : op.parameters) {
        const QString name = QString::fromLatin1(p.name);
        if (name == "id"_L1)
            args << id;
        else if (name == "opc"_L1)
            args << opc;
        else if (values.contains(name))
            args << values.value(name);
        else
            args << (p.type == SoapType::Int ? QVariant(0) : QVariant(QString()));
    }
    return args;
}

// An empty subclass that gives these tests their own suite name.
class AccountRoundTrip : public SimulatorFixture
{};

// Every upload operation the program uses: insert, the download shows the row, update,
// the download shows the change, delete, the download no longer shows it.
TEST_F(AccountRoundTrip, InsertUpdateDeleteShowInTheDownloads)
{
    // An ASSERT inside the loop ends the whole test, so one broken operation hides the ones after
    // it.
    for (const RoundTrip &trip : roundTrips()) {
        SCOPED_TRACE(trip.sync);
        // Null when the service description has no such operation.
        const SoapOperation *op = accountService().find(QString::fromLatin1(trip.sync));
        ASSERT_NE(op, nullptr);
        const QString get = QString::fromLatin1(trip.get);
        const QString field = QString::fromLatin1(trip.field);

        // Id 0 with code 1 inserts, and the answer is the new row's id.
        const int id = account()
                           .invoke(QString::fromLatin1(trip.sync), argsFor(*op, trip.insert, 0, 1))
                           .toInt();
        ASSERT_GT(id, 0);
        XmlRow row = rowWithId(account().invoke(get, trip.getArgs).toString(), id);
        ASSERT_FALSE(row.isEmpty()) << "inserted row not downloaded";
        // Trips whose insert has no `nome`, such as `sync_keypad_key`, skip the name check.
        const QString nomeInserted = trip.insert.value(u"nome"_s).toString();
        if (!nomeInserted.isEmpty()) {
            EXPECT_EQ(row.value(u"nome"_s), nomeInserted);
        }

        // The update resends every inserted value with one field changed, so only that field
        // should differ.
        QVariantMap changed = trip.insert;
        changed.insert(field, trip.updated);
        // A successful update answers the same id it was given.
        EXPECT_EQ(
            account().invoke(QString::fromLatin1(trip.sync), argsFor(*op, changed, id, 2)).toInt(),
            id);
        row = rowWithId(account().invoke(get, trip.getArgs).toString(), id);
        EXPECT_EQ(row.value(field), trip.updated.toString());

        // The delete uses code 3 and also answers the id.
        EXPECT_EQ(
            account().invoke(QString::fromLatin1(trip.sync), argsFor(*op, changed, id, 3)).toInt(),
            id);
        EXPECT_TRUE(rowWithId(account().invoke(get, trip.getArgs).toString(), id).isEmpty());
    }
}

// An upload that cannot be carried out answers 0: unknown row, missing parent, unknown
// operation code, a login name already taken.
TEST_F(AccountRoundTrip, FailedUploadsAnswerZero)
{
    const SoapOperation *device = accountService().find(u"sync_device"_s);
    // `orphan` names link 999, which these cases rely on being absent.
    const QVariantMap ok{{u"user_central_local_id"_s, 1}, {u"nome"_s, u"x"_s}};
    const QVariantMap orphan{{u"user_central_local_id"_s, 999}, {u"nome"_s, u"x"_s}};
    // Update and delete of an unknown row id 4242 answer 0.
    EXPECT_EQ(account().invoke(u"sync_device"_s, argsFor(*device, ok, 4242, 2)).toInt(), 0);
    EXPECT_EQ(account().invoke(u"sync_device"_s, argsFor(*device, ok, 4242, 3)).toInt(), 0);
    // Insert and update under the missing link answer 0.
    EXPECT_EQ(account().invoke(u"sync_device"_s, argsFor(*device, orphan, 0, 1)).toInt(), 0);
    EXPECT_EQ(account().invoke(u"sync_device"_s, argsFor(*device, orphan, 1, 2)).toInt(), 0);
    // 7 is none of the codes 1 to 3, so the call must fail with 0.
    EXPECT_EQ(account().invoke(u"sync_device"_s, argsFor(*device, ok, 0, 7)).toInt(), 0);
    // A load under a device id 999 has no parent and is refused.
    EXPECT_EQ(account()
                  .invoke(u"sync_charge"_s, argsFor(*accountService().find(u"sync_charge"_s),
                                                    {{u"dispositivos_id"_s, 999}}, 0, 1))
                  .toInt(),
              0);
    const SoapOperation *user = accountService().find(u"sync_user_client"_s);
    // Inserting a user named "demo" collides with the login the downloads use.
    EXPECT_EQ(account()
                  .invoke(u"sync_user_client"_s, argsFor(*user, {{u"nome"_s, u"demo"_s}}, 0, 1))
                  .toInt(),
              0);
    // The device row the failed update named is unchanged.
    const XmlRow mvx = rowWithId(account().invoke(u"get_tabela_dispositivos"_s, {1}).toString(), 1);
    EXPECT_EQ(mvx.value(u"nome"_s), u"MVX Orvin"_s);
}

// The download answers carry the attributes the program's readers take, with the
// special names of the steps, channels, passwords and cameras.
TEST_F(AccountRoundTrip, DownloadsCarryTheReadersAttributes)
{
    // Each case lists the attributes the first row of that download must have.
    const struct
    {
        const char *op;
        QVariantList args;
        QStringList attributes;
    } cases[] = {
        {"get_tabela_cenas_cargas_blocos",
         {1, 1},
         {u"cenas_id"_s, u"cargas_id"_s, u"blocos_id"_s, u"valor"_s, u"subvalor"_s,
          u"valor_string"_s, u"ordem"_s, u"ucl_id"_s}},
        {"get_tabela_iavs_canais",
         {1},
         {u"iav_id"_s, u"icones_id"_s, u"numero"_s, u"quantidade"_s}},
        {"get_tabela_iat_senhas",
         {2},
         {u"dispositivos_id"_s, u"cena_id"_s, u"subfuncao"_s, u"tamanho"_s, u"senha"_s,
          u"usuario"_s, u"ordem"_s}},
        {"get_tabela_seguranca_new",
         {1},
         {u"nome"_s, u"icones_id"_s, u"user_central_local_id"_s, u"user"_s, u"pass"_s, u"tipo"_s,
          u"gateway"_s, u"IP"_s, u"hostname"_s, u"mac"_s, u"maxbps"_s, u"monmode"_s, u"sslport"_s,
          u"submask"_s, u"tcpmaxconn"_s, u"port"_s, u"transferplan"_s, u"udpport"_s,
          u"usehddownload"_s}},
        {"get_tabela_icones", {0}, {u"nome"_s, u"file"_s, u"botao_controle"_s, u"dimmerizavel"_s}},
        {"get_tabela_gerador", {0}, {u"icones_id"_s, u"device"_s, u"versao"_s, u"rel_mon_out"_s}},
        {"get_parametros",
         {0},
         {u"alfa_substitui_dispositivos"_s, u"alfa_atualiza_ordem_central"_s}},
        {"get_um_usuario_update", {5}, {u"client"_s, u"nomecadastro"_s, u"telefone2"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op);
        const QList<XmlRow> rows =
            xmlRows(account().invoke(QString::fromLatin1(c.op), c.args).toString());
        // With no rows there is no first row to check, so the test stops here.
        ASSERT_FALSE(rows.isEmpty());
        for (const QString &a : c.attributes)
            EXPECT_TRUE(rows.first().contains(a)) << a.toStdString();
        EXPECT_TRUE(rows.first().contains(u"id"_s));
    }
    // The camera type row the cameras page looks for.
    bool cameraType = false;
    // Any row will do; the type 200 matches the `tipo` the camera insert above sends.
    for (const XmlRow &row : xmlRows(account().invoke(u"get_tabela_gerador"_s, {0}).toString()))
        cameraType |= row.value(u"tipo"_s) == "200"_L1 && row.value(u"versao"_s) == "0"_L1;
    EXPECT_TRUE(cameraType);
}

} // namespace
