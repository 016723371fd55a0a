/*
 * Drives the account login against the cloud simulator through the fixture, which doubles as the
 * login page. A test fills the page fields (user box, password box, saved-user and remember flags,
 * software type) and calls login() or LoginClick(). It then checks the session, the database the
 * AccountLogin built, and the simulator's request log through operations() and callsOf(). It also
 * checks what the page recorded: traces, validation label, page switches, picture lists, and the
 * messages and wait box in ui. Faults are added with addFault before the login they target, and
 * the case-table tests reset only the counters they check, so the request log keeps growing across
 * cases.
 */
#include "LoginFixture.h"

#include "app/Messages.h"
#include "model/EstruturaDeDados.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Creates the file's folders first, so nested paths under the temporary program folder such as
// listas/icones.xml can be written; a failed open fails the test and returns from this helper
// without writing anything.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST_F(LoginFixture, GoodLoginBuildsTheAccountDatabase)
{
    // With remember on, the login reports its row through storeRememberedLogin; the expectation
    // below shows it as flag 1, the user name and the digest of the typed password.
    remember = true;
    ASSERT_EQ(login(u"demo"_s, u"demo1234"_s), LoginResult::LoggedIn);

    // 5 is the id the simulator answers for the demo account; the session keeps the lower-case MD5
    // digest of the password, not the typed text.
    EXPECT_EQ(session.Id_Usuario, 5);
    EXPECT_EQ(session.Senha_Usuario, md5Lower(u"demo1234"_s));
    EXPECT_EQ(session.usuario_log, u"demo"_s);
    EXPECT_EQ(remembered, QStringList{u"1|demo|"_s + md5Lower(u"demo1234"_s)});
    // The label starts as "unset", so an empty string here shows the login cleared it.
    EXPECT_EQ(validaLogin, QString());

    TBancoDados &db = *account->current_bancodados();
    ASSERT_EQ(db.lusuarios.Count(), 1);
    EXPECT_EQ(session.current_usuario, db.lusuarios[0]);
    // The database's own session copy gets the same user id as the login session.
    EXPECT_EQ(db.session.loggedInUserId, 5);
    EXPECT_EQ(db.licones.Count(), 36);
    EXPECT_EQ(db.lgeradores.Count(), 9);
    EXPECT_EQ(account->current_listaicones(), &db.licones);
    // Centrals come in the order the simulator lists them, and each gets exactly one link to the
    // logged-in user; userCentralLocalId finds that link's id from the central and user id 5.
    ASSERT_EQ(db.lcentrais.Count(), 2);
    EXPECT_EQ(db.lcentrais[0]->nome, u"Casa Principal"_s);
    EXPECT_EQ(db.lcentrais[1]->nome, u"Casa de Praia"_s);
    ASSERT_EQ(db.lusercentrallocals.Count(), 2);
    EXPECT_EQ(session.current_usuario->user_central_local_ref.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        TCentral *central = db.lcentrais[i];
        ASSERT_EQ(central->user_central_local_ref.Count(), 1);
        Tusercentrallocal *link = central->user_central_local_ref[0];
        EXPECT_EQ(link->central_ref, central);
        EXPECT_EQ(link->usuario_ref, session.current_usuario);
        EXPECT_EQ(userCentralLocalId(*central, 5), link->id);
        // A central's contents come later, with its own download.
        EXPECT_TRUE(central->ldispositivos.isEmpty());
    }

    // The language goes up with the user's id; the centrals page opens and the search for
    // the centrals on the LAN starts.
    const auto lang = callsOf(u"sync_user_lang"_s);
    // The simulator logs request parameters as JSON strings, so the numeric id and language arrive
    // as "5" and "1".
    ASSERT_EQ(lang.size(), 1u);
    EXPECT_EQ(lang[0]["id"], "5");
    EXPECT_EQ(lang[0]["def_lang"], "1");
    EXPECT_EQ(goToCentralCalls, 1);
    EXPECT_EQ(scrollBoxCalls, 1);
    EXPECT_EQ(searchStarts, 1);
    // One wait box was shown with the communication text and a time of 1000000, and it is hidden
    // again once the login ends.
    EXPECT_EQ(ui.waitTexts, QStringList{MSG_COMUNICANDO});
    EXPECT_EQ(ui.waitTimes, QList<int>{1000000});
    EXPECT_FALSE(ui.waitVisible);
    EXPECT_TRUE(ui.messages.isEmpty());

    // The full request sequence of a good login: parameters, user id, user record, language sync,
    // user-central links, icon and generator catalogues, then the centrals table.
    EXPECT_EQ(operations(),
              (QStringList{u"get_parametros"_s, u"get_usuario_id"_s, u"get_um_usuario"_s,
                           u"sync_user_lang"_s, u"get_user_central_local"_s, u"get_tabela_icones"_s,
                           u"get_tabela_gerador"_s, u"get_tabela_centrais"_s}));
    // Progress traces in the order the workflow writes them, so a change in step order shows up
    // here.
    EXPECT_EQ(traces,
              (QStringList{u"getting params"_s, u"get params"_s, u"getting user id"_s,
                           u"get user id"_s, u"found user"_s, u"get user"_s, u"getting user"_s,
                           u"before synclang"_s, u"after synclang"_s, u"getting ucl"_s,
                           u"get ucl"_s, u"getting boxes"_s, u"get boxes"_s}));

    // The picture lists follow the icon flags, in catalogue order.
    int general = 0;
    // Only icons whose botao_controle is 1 enter the general picture list, so its size must equal
    // this count.
    for (const Ticone *icon : db.licones)
        general += icon->botao_controle == 1 ? 1 : 0;
    EXPECT_EQ(pictures.imageList.size(), general);
    EXPECT_GT(pictures.imageListCortina.size(), 0);
    EXPECT_GT(pictures.imageListDimmer.size(), 0);
    EXPECT_GT(pictures.imageListOnOff.size(), 0);
    // ImageIndex is an index into licones, and the icon at that index must carry the item's ID.
    for (const LoginPictureItem &item : pictures.imageList)
        EXPECT_EQ(db.licones[item.ImageIndex]->id, item.ID);

    // A second login replaces the database; the previous one stays alive until the next.
    TBancoDados *first = account->current_bancodados();
    ASSERT_EQ(login(u"demo"_s, u"demo1234"_s), LoginResult::LoggedIn);
    // old_bancodados holds the database of the login before, so pointers taken from it stay valid
    // for one more login.
    EXPECT_EQ(account->old_bancodados(), first);
    EXPECT_NE(account->current_bancodados(), first);
}

// An account whose stored password is plain text: the first get_usuario_id sends the digest and
// fails, the fallback sends the typed text, and from then on every call and the session carry the
// plain password.
TEST_F(LoginFixture, AccountStoredWithoutDigestSendsTheTypedPasswordFromThenOn)
{
    ASSERT_EQ(login(u"legado"_s, u"legado1234"_s), LoginResult::LoggedIn);
    EXPECT_EQ(session.Id_Usuario, 4);
    EXPECT_EQ(session.Senha_Usuario, u"legado1234"_s);

    const auto ids = callsOf(u"get_usuario_id"_s);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0]["senha"], md5Lower(u"legado1234"_s).toStdString());
    EXPECT_EQ(ids[1]["senha"], "legado1234");
    EXPECT_EQ(callsOf(u"get_user_central_local"_s).at(0)["senha"], "legado1234");
    EXPECT_EQ(callsOf(u"get_tabela_centrais"_s).at(0)["senha_usuario"], "legado1234");
    // The workflow traces both ends of the plain-text fallback.
    EXPECT_TRUE(traces.contains(u"get noncript"_s));
    EXPECT_TRUE(traces.contains(u"getting noncript"_s));
}

// Each row pairs a software type with a simulator account of one brand family; the other family's
// accounts are refused, while the demo account, an empty type and an unrecognised type are
// accepted. The password is the user name followed by 1234.
TEST_F(LoginFixture, BrandFamilyMustMatchTheSoftwareType)
{
    struct Case
    {
        QString softwareType;
        QString user;
        bool accepted;
    };
    const Case cases[] = {
        {u"0"_s, u"kivo"_s, true},      {u"0"_s, u"celora"_s, false}, {u"1"_s, u"celora"_s, true},
        {u"1"_s, u"kivo"_s, false},     {u"0"_s, u"demo"_s, true},    {u"1"_s, u"demo"_s, true},
        {QString(), u"celora"_s, true}, {u"7"_s, u"kivo"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.softwareType.toStdString() + " " + c.user.toStdString());
        softwareType = c.softwareType;
        ui.messages.clear();
        goToCentralCalls = 0;
        // makeLogin is needed after changing softwareType, since a login object takes the settings
        // when it is made.
        makeLogin();
        const LoginResult result = login(c.user, c.user + u"1234"_s);
        EXPECT_EQ(result, c.accepted ? LoginResult::LoggedIn : LoginResult::WrongBrand);
        EXPECT_FALSE(ui.waitVisible);
        if (c.accepted)
            continue;
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SIST_DIFERENTE);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(ui.messages[0].caption.isNull()); // the application title
        // A refused brand has still fetched the user: the id is set and one user record exists,
        // but no centrals were loaded and the centrals page never opened.
        EXPECT_NE(session.Id_Usuario, 0);
        EXPECT_EQ(account->current_bancodados()->lusuarios.Count(), 1);
        EXPECT_TRUE(account->current_bancodados()->lcentrais.isEmpty());
        EXPECT_EQ(goToCentralCalls, 0);
    }
}

TEST_F(LoginFixture, WrongPasswordShowsTheValidationText)
{
    // A wrong password fails both the digest request and its plain-text fallback, hence two
    // get_usuario_id calls and no later operation; only the validation label and the last trace
    // report it, with no message box.
    ASSERT_EQ(login(u"demo"_s, u"nope"_s), LoginResult::InvalidUser);
    EXPECT_EQ(session.Id_Usuario, 0);
    EXPECT_EQ(validaLogin, MSG_USUARIO_SENHA_INVALIDO);
    EXPECT_EQ(traces.last(), MSG_USUARIO_SENHA_INVALIDO);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(ui.waitVisible);
    EXPECT_EQ(goToCentralCalls, 0);
    EXPECT_EQ(scrollBoxCalls, 0);
    EXPECT_EQ(searchStarts, 0);
    EXPECT_TRUE(account->current_bancodados()->lusuarios.isEmpty());
    EXPECT_EQ(operations(),
              (QStringList{u"get_parametros"_s, u"get_usuario_id"_s, u"get_usuario_id"_s}));
}

TEST_F(LoginFixture, RememberedDigestIsSentAsStoredUntilAKeyIsTyped)
{
    const QString digest = md5Lower(u"demo1234"_s);
    // The session holds the digest as a remembered login would; with savedUser set, the password
    // box content is sent unhashed.
    session.Senha_Usuario = digest;
    savedUser = true;
    // The password box shows the digest; hashing it again would not log in.
    ASSERT_EQ(login(u"demo"_s, digest), LoginResult::LoggedIn);
    EXPECT_EQ(callsOf(u"get_usuario_id"_s).at(0)["senha"], digest.toStdString());
    // The remembered login also switches to the centrals page at the end.
    EXPECT_EQ(goToCentralCalls, 2);

    // A typed key clears the flag: the box is hashed again.
    savedUser = false;
    ASSERT_EQ(login(u"demo"_s, u"demo1234"_s), LoginResult::LoggedIn);
    // With savedUser off the box is hashed, and MD5 of the typed password equals the remembered
    // digest.
    EXPECT_EQ(callsOf(u"get_usuario_id"_s).at(1)["senha"], digest.toStdString());
    // Typing the digest itself with the flag off hashes it a second time, so this request sends
    // MD5 of the digest; the result is not checked.
    login(u"demo"_s, digest);
    EXPECT_EQ(callsOf(u"get_usuario_id"_s).at(2)["senha"], md5Lower(digest).toStdString());

    // A wrong remembered digest right after start-up: invalid, yet the (empty) centrals
    // page opens.
    goToCentralCalls = 0;
    // Flag on, a wrong remembered digest, no plain-text copy and an empty password box.
    savedUser = true;
    session.Senha_Usuario = md5Lower(u"other"_s);
    session.Senha_UsuarioNaoCrip.clear();
    ASSERT_EQ(login(u"demo"_s, QString()), LoginResult::InvalidUser);
    EXPECT_EQ(validaLogin, MSG_USUARIO_SENHA_INVALIDO);
    EXPECT_EQ(goToCentralCalls, 1);
    // The remember flag is off, so the write carries 0 together with the session's stored digest
    // rather than anything typed.
    EXPECT_EQ(remembered.last(), u"0|demo|"_s + md5Lower(u"other"_s));
}

TEST_F(LoginFixture, OfflineCatalogueFilesReplaceTheirServiceCalls)
{
    // Catalogue files in the fixture's program folder stand in for the icon and generator
    // downloads. Icons 7 and 8 have botao_controle 1, so the general list holds both; only
    // lamp.png is written, so icon 7's item has no picture file while icon 8's points into
    // images/icones.
    const QString folder = programFolder.path();
    writeFile(folder + u"/listas/icones.xml"_s,
              R"(<icones>
  <icone id="7" nome="Cortina" file="curtain.png" cortina="1" botao_controle="1"/>
  <icone id="8" nome="Lampada" file="lamp.png" relay="1" dimmerizavel="1" botao_controle="1"/>
  <icone id="9" nome="Cena" file="scene.png" cena="1"/>
</icones>)");
    writeFile(folder + u"/listas/gerador.xml"_s,
              R"(<gerador><item id="3" nome="Plug" tipo="1" versao="1"/></gerador>)");
    writeFile(folder + u"/images/icones/lamp.png"_s, "png");

    ASSERT_EQ(login(u"demo"_s, u"demo1234"_s), LoginResult::LoggedIn);
    EXPECT_FALSE(operations().contains(u"get_tabela_icones"_s));
    EXPECT_FALSE(operations().contains(u"get_tabela_gerador"_s));
    TBancoDados &db = *account->current_bancodados();
    ASSERT_EQ(db.licones.Count(), 3);
    ASSERT_EQ(db.lgeradores.Count(), 1);
    EXPECT_EQ(db.lgeradores[0]->nome, u"Plug"_s);

    // An icon whose picture file is missing still gets its item, without a picture.
    ASSERT_EQ(pictures.imageListCortina.size(), 1);
    EXPECT_EQ(pictures.imageListCortina[0].ID, 7);
    EXPECT_TRUE(pictures.imageListCortina[0].pictureFile.isEmpty());
    // Icon 9 has no botao_controle and stays out of the general list; icon 8, second in the file,
    // gets index 1.
    ASSERT_EQ(pictures.imageList.size(), 2);
    EXPECT_EQ(pictures.imageList[1].ImageIndex, 1);
    EXPECT_EQ(pictures.imageList[1].Arquivo, u"lamp.png"_s);
    EXPECT_EQ(pictures.imageList[1].pictureFile, folder + u"/images/icones/lamp.png"_s);
    // The lamp is both relay and dimmable, so it is the single entry of the on-off and dimmer
    // lists.
    EXPECT_EQ(pictures.imageListOnOff.size(), 1);
    EXPECT_EQ(pictures.imageListDimmer.size(), 1);
}

TEST_F(LoginFixture, FailedCallsStopTheLoginWithTheSyncMessage)
{
    // Each row injects one fault into one operation and expects the sync error box;
    // exceptionTraced says whether that failure writes a trace line starting with "Exception: ".
    struct Case
    {
        const char *operation;
        const char *kind;
        LoginResult result;
        bool exceptionTraced;
        int nthCall; // of this login's calls of the operation
    };
    // A failed parameter download does not stop the login; every later failure does.
    const Case cases[] = {
        {"get_parametros", "soap-fault", LoginResult::LoggedIn, true, 1},
        {"get_usuario_id", "http-500", LoginResult::Failed, true, 1},
        {"get_usuario_id", "soap-fault", LoginResult::Failed, true, 2}, // the fallback
        {"get_um_usuario", "malformed", LoginResult::Failed, true, 1},
        {"sync_user_lang", "soap-fault", LoginResult::Failed, false, 1},
        {"get_user_central_local", "soap-fault", LoginResult::Failed, true, 1},
        {"get_tabela_icones", "soap-fault", LoginResult::Failed, false, 1},
        {"get_tabela_gerador", "http-500", LoginResult::Failed, false, 1},
        {"get_tabela_centrais", "soap-fault", LoginResult::Failed, true, 1},
        {"get_tabela_centrais", "malformed", LoginResult::Failed, true, 1},
    };
    for (const Case &c : cases) {
        const QString operation = QLatin1String(c.operation);
        SCOPED_TRACE(c.operation + std::string(" ") + c.kind);
        ui.messages.clear();
        traces.clear();
        goToCentralCalls = 0;
        // Fault rules count an operation's calls since the simulator started, so the rule adds
        // this login's wanted call to those already made: with 3 earlier calls and nthCall 2 the
        // rule ends in :5 and hits this login's second call.
        const int earlier = int(callsOf(operation).size());
        addFault(operation + u'=' + QLatin1String(c.kind) + u':' +
                 QString::number(earlier + c.nthCall));
        // The fallback request is only made when the first one answers 0.
        const LoginResult result =
            c.nthCall == 2 ? login(u"legado"_s, u"legado1234"_s) : login(u"demo"_s, u"demo1234"_s);
        EXPECT_EQ(result, c.result);
        // Every case, the one that still logs in included, shows the sync error.
        ASSERT_FALSE(ui.messages.isEmpty());
        EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SYNC);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
        EXPECT_FALSE(ui.waitVisible);
        bool traced = false;
        for (const QString &line : std::as_const(traces))
            traced = traced || line.startsWith(u"Exception: "_s);
        EXPECT_EQ(traced, c.exceptionTraced);
        // The centrals page opens only when the login still succeeds.
        EXPECT_EQ(goToCentralCalls, c.result == LoginResult::LoggedIn ? 1 : 0);
    }
}

// A login replaces the account's records; while an upload sweep holds them it is refused.
TEST_F(LoginFixture, LoginClickIsRefusedWhileAnUploadSweepHoldsTheRecords)
{
    // The message gets a known text here so the box shown can be matched to it.
    MSG_SINCRONIZACAO_EXECUTANDO = u"Sincronização em andamento"_s;
    runSession.newDatabase({});
    makeLogin();
    userBox = u"demo"_s;
    passwordBox = u"demo1234"_s;
    // holdDatabase returns a token; while it lives the account's records are held and LoginClick
    // only shows the busy message.
    std::shared_ptr<void> sweep = runSession.holdDatabase();
    account->LoginClick();
    // Running the event loop lets any queued work run, so the empty request log shows nothing was
    // sent at all.
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, MSG_SINCRONIZACAO_EXECUTANDO);
    EXPECT_TRUE(requests().empty());

    // Dropping the token releases the records, and the next click goes ahead as far as the "Before
    // Login" trace.
    sweep.reset();
    account->LoginClick();
    EXPECT_EQ(traces.last(), u"Before Login"_s);
}

TEST_F(LoginFixture, LoginClickRefusesAnOfflineServerAndOtherwiseLogsInOnTheMainThread)
{
    const QString online = client->wsdlLocation();
    // A WSDL location of "null" counts as the server being offline: the click traces and shows
    // that text with an empty but non-null caption, and sends no request.
    client->setWsdlLocation(u"null"_s);
    makeLogin();
    account->LoginClick();
    EXPECT_EQ(traces, QStringList{u"Server is offline"_s});
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, u"Server is offline"_s);
    EXPECT_FALSE(ui.messages[0].caption.isNull());
    EXPECT_TRUE(ui.messages[0].caption.isEmpty());
    EXPECT_TRUE(requests().empty());

    client->setWsdlLocation(online);
    userBox = u"demo"_s;
    passwordBox = u"demo1234"_s;
    // Online, the click traces "Before Login" and leaves the login itself to the main thread's
    // event loop.
    account->LoginClick();
    EXPECT_EQ(traces.last(), u"Before Login"_s);
    // Nothing happens until the main thread gets back to its event loop.
    EXPECT_EQ(session.Id_Usuario, 0);
    QElapsedTimer clock;
    clock.start();
    // Pump events in 50 ms slices for up to 10 s until makeScrollBoxCentrais has run, which comes
    // near the end of a good login.
    while (scrollBoxCalls == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(session.Id_Usuario, 5);
    // hookThread is recorded by the page hooks, so this shows the window calls ran on the main
    // thread.
    EXPECT_EQ(hookThread, QCoreApplication::instance()->thread());
}
