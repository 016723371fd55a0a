/*
 * Checks that the account service scopes data to the logged-in user. It covers which name and
 * password pairs yield a user id, and which centrals and links each user can see or change. It
 * also covers the order in which a new central becomes visible, the user update, lookup and
 * recovery operations, and the separate store behind the homologation folder. Helpers wrap the raw
 * SOAP calls, and XML answers are turned into attribute rows with the fixture's xmlRows and
 * rowWithId. The expected ids and counts come from the demo seed.
 */
#include "SimulatorFixture.h"

#include "cloud/WebServiceError.h"

using namespace Qt::StringLiterals;

namespace {

class Scoping : public SimulatorFixture
{
protected:
    int userId(const QString &nome, const QString &senha)
    {
        // Returns 0 when the pair matches no user, which the cases below rely on.
        return account().invoke(u"get_usuario_id"_s, {nome, senha}).toInt();
    }
    QList<XmlRow> centrals(int id, const QString &nome, const QString &senha)
    {
        return xmlRows(account().invoke(u"get_tabela_centrais"_s, {id, nome, senha}).toString());
    }
    int syncCentral(int id, const QString &nome, int opc, const QString &user, const QString &pass)
    {
        // Fixed arguments fill the other central fields, and opc picks the action: the tests use 1
        // to add, 2 to rename and 3 to delete. The answer is the central id, or 0 when the call is
        // refused.
        return account()
            .invoke(u"sync_central"_s,
                    {id, 1, 7, u"00-11-22-33-44-55"_s, nome, u"V1.60"_s, opc, user, pass, 1})
            .toInt();
    }
};

TEST_F(Scoping, UserIdMatchesNameAndStoredPassword)
{
    const struct
    {
        QString nome, senha;
        int id;
    } cases[] = {
        {u"demo"_s, md5(u"demo1234"_s), 5},
        {u"demo"_s, md5(u"demo1234"_s).toUpper(), 5}, // digests compare without case
        {u"demo"_s, u"demo1234"_s, 0},                // stored as digest only
        {u"legado"_s, md5(u"legado1234"_s), 0},       // stored as typed
        {u"legado"_s, u"legado1234"_s, 4},
        {u"root"_s, u"4321"_s, 1},
        {u"kivo"_s, md5(u"kivo1234"_s), 2},
        {u"celora"_s, md5(u"celora1234"_s), 3},
        {u"demo"_s, md5(u"wrong"_s), 0},
        {u"nobody"_s, md5(u"demo1234"_s), 0},
        {u""_s, u""_s, 0},
    };
    // Passwords stored as digests match only digests, in either letter case. The user stored with
    // plain text matches only the plain text, and an empty pair matches nobody.
    for (const auto &c : cases)
        EXPECT_EQ(userId(c.nome, c.senha), c.id)
            << c.nome.toStdString() << " " << c.senha.toStdString();
}

TEST_F(Scoping, CentralsAndLinksBelongToTheLoggedInUser)
{
    const QString demo = md5(u"demo1234"_s);
    const QString kivo = md5(u"kivo1234"_s);
    // Both failing calls return an empty list rather than an error, so a wrong id or password
    // looks the same as having no centrals.
    EXPECT_EQ(centrals(5, u"demo"_s, demo).size(), 2);
    EXPECT_EQ(centrals(2, u"kivo"_s, kivo).size(), 1);
    EXPECT_TRUE(centrals(2, u"demo"_s, demo).isEmpty()); // another user's id
    EXPECT_TRUE(centrals(5, u"demo"_s, kivo).isEmpty()); // wrong password

    const QList<XmlRow> links =
        xmlRows(account().invoke(u"get_user_central_local"_s, {u"demo"_s, demo}).toString());
    ASSERT_EQ(links.size(), 2);
    for (const XmlRow &link : links)
        EXPECT_EQ(link.value(u"user_id"_s), u"5"_s);
    EXPECT_TRUE(
        xmlRows(account().invoke(u"get_user_central_local"_s, {u"demo"_s, u"x"_s}).toString())
            .isEmpty());

    // kivo's central (id 3) cannot be renamed or deleted with demo's credentials.
    EXPECT_EQ(syncCentral(3, u"Tomada"_s, 2, u"demo"_s, demo), 0);
    EXPECT_EQ(syncCentral(3, u"Tomada"_s, 3, u"demo"_s, demo), 0);
    // The owner's own digest succeeds, and the call answers with the central's id 3.
    EXPECT_EQ(syncCentral(3, u"Showroom"_s, 2, u"kivo"_s, kivo), 3);
    // Nobody may add a central without valid credentials.
    EXPECT_EQ(syncCentral(0, u"Nova"_s, 1, u"demo"_s, u"x"_s), 0);
}

// A new central becomes visible to its user once its link exists, as the program's
// central upload does it (central first, then the link).
TEST_F(Scoping, NewCentralAppearsAfterItsLink)
{
    const QString demo = md5(u"demo1234"_s);
    const int central = syncCentral(0, u"Nova"_s, 1, u"demo"_s, demo);
    ASSERT_GT(central, 0);
    // Creating the central alone does not show it to its user; it becomes visible only once the
    // user_central_local link exists.
    EXPECT_TRUE(
        rowWithId(account().invoke(u"get_tabela_centrais"_s, {5, u"demo"_s, demo}).toString(),
                  central)
            .isEmpty());
    // The arguments are the link id (0 for a new link), the user id and the central id, then two
    // values. The last value is the action, 1 to add here and 3 to delete below.
    const int link = account().invoke(u"sync_user_central_local"_s, {0, 5, central, 1, 1}).toInt();
    ASSERT_GT(link, 0);
    EXPECT_EQ(rowWithId(account().invoke(u"get_tabela_centrais"_s, {5, u"demo"_s, demo}).toString(),
                        central)
                  .value(u"nome"_s),
              u"Nova"_s);
    // A link to a user that does not exist is refused.
    EXPECT_EQ(account().invoke(u"sync_user_central_local"_s, {0, 0, central, 1, 1}).toInt(), 0);
    // Deleting the central, then its link, as the program does.
    EXPECT_EQ(syncCentral(central, u"Nova"_s, 3, u"demo"_s, demo), central);
    EXPECT_EQ(account().invoke(u"sync_user_central_local"_s, {link, 5, central, 1, 3}).toInt(),
              link);
    // After both deletions the user is back to the seed's two centrals.
    EXPECT_EQ(centrals(5, u"demo"_s, demo).size(), 2);
}

TEST_F(Scoping, UserOperationsOfRegistrationAndUpdate)
{
    // Language upload.
    EXPECT_EQ(account().invoke(u"sync_user_lang"_s, {5, 1}).toInt(), 5);
    // An unknown user id is refused with 0 rather than with an error.
    EXPECT_EQ(account().invoke(u"sync_user_lang"_s, {999, 1}).toInt(), 0);

    // Account update: login, new e-mail and address travel under their own names.
    const QVariantList update{5,
                              0,
                              u"demo"_s,
                              u"demo@kivo.example"_s,
                              u"novo@demo.example"_s,
                              u"Demo Atualizada"_s,
                              md5(u"demo1234"_s),
                              0,
                              u"Bairro"_s,
                              u"Rua Nova"_s,
                              u"1"_s,
                              u""_s,
                              u"Campinas"_s,
                              u"SP"_s,
                              u"Brasil"_s,
                              u"13000000"_s,
                              u""_s,
                              u""_s,
                              1,
                              2,
                              1};
    // Each value's position matters. The checks below read the new e-mail and city back, and the
    // login still works with the unchanged password digest.
    EXPECT_EQ(account().invoke(u"sync_user_client_update"_s, update).toInt(), 5);
    const XmlRow row =
        xmlRows(account().invoke(u"get_um_usuario_update"_s, {5}).toString()).value(0);
    EXPECT_EQ(row.value(u"email"_s), u"novo@demo.example"_s);
    EXPECT_EQ(row.value(u"cidade"_s), u"Campinas"_s);
    EXPECT_EQ(userId(u"demo"_s, md5(u"demo1234"_s)), 5);

    // Recovery: the user is found by e-mail, the request is answered and logged.
    const QList<XmlRow> byMail = xmlRows(
        account().invoke(u"get_tabela_usuarios_por_email"_s, {u"NOVO@demo.example"_s}).toString());
    ASSERT_EQ(byMail.size(), 1);
    EXPECT_EQ(account()
                  .invoke(u"send_recovery_email"_s,
                          {u"demo"_s, u"novo@demo.example"_s, u"Demo Atualizada"_s, 2, 0})
                  .toInt(),
              1);
    bool logged = false;
    // The log is read inside the simulator; a matching entry must name the operation and carry the
    // e-mail among its parameters.
    onSimulator([&](cloudsim::CloudSimulator &sim) {
        for (const auto &entry : sim.log().entries())
            logged |= entry["operation"] == "send_recovery_email" &&
                      entry["parameters"]["email"] == "novo@demo.example";
    });
    EXPECT_TRUE(logged);
}

// The homologation folder has a store of its own.
TEST_F(Scoping, HomologationStoreIsSeparate)
{
    // Uses the same transport as the fixture's clients, but the homologation folder's endpoint.
    SoapPortType homologation(accountService(), transport(),
                              url(u"kivosistema_homologacao/research/webservice.php"_s));
    const int id =
        homologation.invoke(u"sync_ambiente"_s, {0, 1, 21, u"Só na homologação"_s, 1}).toInt();
    ASSERT_GT(id, 0);
    EXPECT_FALSE(
        rowWithId(homologation.invoke(u"get_tabela_ambientes"_s, {1}).toString(), id).isEmpty());
    // The row added through the homologation folder must be absent from the main store.
    EXPECT_TRUE(
        rowWithId(account().invoke(u"get_tabela_ambientes"_s, {1}).toString(), id).isEmpty());
}

} // namespace
