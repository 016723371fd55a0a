#include "PagesFixture.h"

#include "app/Messages.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "model/ProcessamentoDoXML.h"
#include "pages/import/ImportDownload.h"
#include "pages/import/ImportView.h"
#include "pages/import/ImportWorkflow.h"
#include "tests/support/EventLoopWaits.h"

#include <QCryptographicHash>
#include <QMap>

using namespace Qt::StringLiterals;

namespace {

class RecordingImportView final : public ImportView
{
public:
    void setProgressVisible(bool v) override { visible = v; }
    void setProgressCaption(const QString &text) override { caption = text; }
    void setProgressTimerRunning(bool running) override { timer = running; }
    void setInputEnabled(bool enabled) override { input = enabled; }
    bool visible = false;
    QString caption;
    bool timer = false;
    bool input = true;
};

// The demo user "kivo" (id 2) imports from the seed's account "origem" (id 6: two
// centrals, links 4 and 5) through the cloud simulator.
class ImportWorkflowTest : public PagesFixture
{
protected:
    void start(const QStringList &faults = {})
    {
        ASSERT_NO_FATAL_FAILURE(startSimulator(faults));
        for (const MessageEntry &m : messageTable()) {
            if (m.text->isEmpty())
                *m.text = QLatin1String(m.key);
        }
        client = std::make_unique<SoapClient>(std::make_shared<HttpSoapTransport>(
            std::make_shared<HttpClient>(std::chrono::milliseconds(5000))));
        client->setWsdlLocation(account->endpoint() + u"?wsdl"_s);
        session.login.Senha_Usuario = QString::fromLatin1(
            QCryptographicHash::hash("kivo1234", QCryptographicHash::Md5).toHex());
        import = std::make_unique<ImportWorkflow>(*client, session.login, nullptr, ui, view,
                                                  TraceFunction{});
    }

    // Presses the import button and waits for the import thread to end.
    ImportWorkflow::Outcome importOnThread(const QString &user, const QString &password)
    {
        std::optional<ImportWorkflow::Outcome> outcome;
        bool closableWhenFinished = false;
        const auto connection = QObject::connect(
            import.get(), &ImportWorkflow::importFinished, [&](ImportWorkflow::Outcome o) {
                outcome = o;
                closableWhenFinished = import->FormCloseQuery();
            });
        EXPECT_TRUE(import->btnImportarOKClick(user, password));
        EXPECT_FALSE(import->btnImportarOKClick(user, password)) << "second press refused";
        EXPECT_FALSE(import->FormCloseQuery());
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 20000));
        // Whoever hears of the end may close the dialog at once.
        EXPECT_TRUE(closableWhenFinished);
        QObject::disconnect(connection);
        return outcome.value_or(ImportWorkflow::Outcome::DownloadFailed);
    }

    // A table of a user's account as the service answers it now.
    QString ask(const QString &operation, const QVariantList &args)
    {
        return account->invoke(operation, args).toString();
    }
    int devicesUnder(int ucl)
    {
        TBancoDados scratch;
        TCentral *c = scratch.addCentral();
        getXmlDispositivos(c->ldispositivos, c, scratch, ask(u"get_tabela_dispositivos"_s, {ucl}));
        return c->ldispositivos.Count();
    }
    int monitoringChannelsOf(int deviceId)
    {
        TBancoDados scratch;
        TDispositivos *d = scratch.addDevice(scratch.addCentral());
        getXmlCargasMonitoramento(d->lcargasMonitoramento, d, scratch,
                                  ask(u"get_tabela_cargas_monitoramento"_s, {deviceId}));
        return d->lcargasMonitoramento.Count();
    }
    int kivoCentralCount() { return kivoCentralOrders().size(); }
    // The sending order of each of kivo's centrals, by name.
    QMap<QString, int> kivoCentralOrders()
    {
        TBancoDados scratch;
        getXmlCentral(scratch.lcentrais, scratch,
                      ask(u"get_tabela_centrais"_s, {2, u"kivo"_s, session.login.Senha_Usuario}));
        QMap<QString, int> orders;
        for (const TCentral *c : scratch.lcentrais)
            orders.insert(c->nome, c->ordem);
        return orders;
    }

    std::unique_ptr<SoapClient> client;
    RecordingImportView view;
    std::unique_ptr<ImportWorkflow> import;
};

// Every copied row lands under its own central's new link and points at the copies of
// what it named; what the import leaves out stays out; the source account is unchanged.
TEST_F(ImportWorkflowTest, CopiesEachCentralUnderItsOwnNewLink)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QString sourceBefore = ask(u"get_tabela_centrais"_s, {6, u"origem"_s, u""_s}) +
                                 ask(u"get_tabela_dispositivos"_s, {4}) +
                                 ask(u"get_tabela_cargas"_s, {17});
    ASSERT_EQ(importOnThread(u"origem"_s, u"origem1234"_s), ImportWorkflow::Outcome::Copied);
    EXPECT_EQ(import->idUsuarioMigrador(), 6);
    EXPECT_TRUE(import->FormCloseQuery());
    EXPECT_FALSE(view.visible);
    EXPECT_FALSE(view.timer);
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last().text, LB_CONFIGURACOES_COPIADAS_SUCESSO);

    const TBancoDados &temp = *import->tempbancodados();
    ASSERT_EQ(temp.lcentrais.Count(), 2);
    // The copies (orders 1 and 2 in the source) follow kivo's own central (order 1) in
    // the sending order instead of repeating its number.
    EXPECT_EQ(
        kivoCentralOrders(),
        (QMap<QString, int>{{u"Showroom Kivo"_s, 1}, {u"Loja Centro"_s, 2}, {u"Escritório"_s, 3}}));
    EXPECT_TRUE(import->centralsAdded());
    QSet<int> links;
    for (const TCentral *X : temp.lcentrais) {
        ASSERT_GT(X->id, 0);
        const int ucl = X->ucl_id_temp;
        links.insert(ucl);
        // Everything of the central is listed under its new link, and only there.
        TBancoDados copy;
        TCentral *c = copy.addCentral();
        getXmlDispositivos(c->ldispositivos, c, copy, ask(u"get_tabela_dispositivos"_s, {ucl}));
        getXmlAmbientes(c->lambientes, c, copy, ask(u"get_tabela_ambientes"_s, {ucl}));
        getXmlIAVs(c->liavs, c, copy, ask(u"get_tabela_iavs"_s, {ucl}));
        getXmlKeypads(c->lkeypads, c, copy, ask(u"get_tabela_keypads"_s, {ucl}));
        getXmlSegurancas(c->lcameras, c, copy, ask(u"get_tabela_seguranca_new"_s, {ucl}));
        EXPECT_EQ(c->ldispositivos.Count(), X->ldispositivos.Count());
        EXPECT_EQ(c->lambientes.Count(), X->lambientes.Count());
        EXPECT_EQ(c->liavs.Count(), 1);
        EXPECT_EQ(c->lkeypads.Count(), X->lkeypads.Count());
        EXPECT_EQ(c->lcameras.Count(), 1);

        for (const TDispositivos *D : X->ldispositivos) {
            // Monitoring channels are not uploaded.
            EXPECT_EQ(monitoringChannelsOf(D->id), 0);
            for (const TCargas *load : D->lcargas) {
                const TAmbiente *room = nullptr;
                for (const TAmbiente *r : X->lambientes) {
                    if (r->temp_id == load->ambiente_id_temp)
                        room = r;
                }
                // A load in a copied room ends in its copy; one whose room was not
                // copied gets none.
                EXPECT_EQ(load->ambientes_id, room ? room->id : 0) << load->nome.toStdString();
                EXPECT_GT(load->id, 0);
            }
        }
        for (const TControleWeb *W : X->lcontrolesweb) {
            for (const TBotaoControleWeb *button : W->lbotoes) {
                const Tiavsirs *code = nullptr;
                for (const Tiavs *B : X->liavs)
                    for (const Tiavscanais *H : B->liavscanais)
                        for (const Tiavsirs *R : H->liavsirs)
                            if (R->temp_id == button->temp_iav_ir_id)
                                code = R;
                ASSERT_TRUE(code);
                EXPECT_EQ(button->iav_ir_id, code->id);
                EXPECT_EQ(button->controle_id, W->id);
            }
        }
        for (const Tkeypad *K : X->lkeypads) {
            EXPECT_TRUE(K->lsenhakeys.isEmpty()) << "keypad passwords are not copied";
            for (const Tkeypadkey *key : K->lkeypadkeys) {
                bool named = false;
                for (const Tcenas *S : temp.lcenastemp)
                    named = named || (S->id == key->funcao && S->id > 0);
                EXPECT_TRUE(named) << "key " << key->key;
            }
        }
    }
    EXPECT_EQ(links.size(), 2);

    // Each scene step went up with the central it belonged to.
    for (const Tcenas *S : temp.lcenastemp) {
        ASSERT_GT(S->id, 0);
        TBancoDados scratch;
        Tcenas *stored = scratch.addUserScene();
        getXmlCenasCargasBlocos(stored->lcenascargasblocos, stored, scratch,
                                ask(u"get_tabela_cenas_cargas_blocos"_s, {S->id, -1}));
        EXPECT_EQ(stored->lcenascargasblocos.Count(), S->lcenascargasblocos.Count());
        for (const Tcenascargasblocos *step : stored->lcenascargasblocos) {
            const Tcenascargasblocos *copy = nullptr;
            for (const Tcenascargasblocos *c : S->lcenascargasblocos)
                if (c->id == step->id)
                    copy = c;
            ASSERT_TRUE(copy);
            const TCentral *owner = nullptr;
            for (const TCentral *X : temp.lcentrais)
                if (X->ucl_id_old_temp == copy->temp_ucl)
                    owner = X;
            ASSERT_TRUE(owner);
            EXPECT_EQ(step->user_central_local_id, owner->ucl_id_temp);
        }
    }

    EXPECT_EQ(ask(u"get_tabela_centrais"_s, {6, u"origem"_s, u""_s}) +
                  ask(u"get_tabela_dispositivos"_s, {4}) + ask(u"get_tabela_cargas"_s, {17}),
              sourceBefore);
}

// The credentials: a password stored without digest is accepted on the second try; no
// matching account downloads nothing and says so; the dry run uploads nothing.
TEST_F(ImportWorkflowTest, SourceCredentials)
{
    ASSERT_NO_FATAL_FAILURE(start());
    struct Case
    {
        const char16_t *user, *password;
        bool dryRun;
        ImportWorkflow::Outcome outcome;
        int sourceId;
    };
    const Case cases[] = {
        {u"legado", u"legado1234", true, ImportWorkflow::Outcome::Downloaded, 4},
        {u"origem", u"errada", false, ImportWorkflow::Outcome::UserNotFound, 0},
        {u"origem", u"origem1234", true, ImportWorkflow::Outcome::Downloaded, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.user).toStdString());
        const auto result = import->importConfiguration(QString::fromUtf16(c.user),
                                                        QString::fromUtf16(c.password), c.dryRun);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(import->idUsuarioMigrador(), c.sourceId);
        EXPECT_TRUE(import->FormCloseQuery());
        EXPECT_TRUE(view.input);
        if (c.outcome == ImportWorkflow::Outcome::UserNotFound) {
            EXPECT_TRUE(view.visible);
            EXPECT_EQ(view.caption, LB_USUARIO_NAO_ENCONTRADO);
            EXPECT_FALSE(view.timer) << "the refusal stays readable";
            EXPECT_FALSE(import->tempbancodados());
        }
    }
    EXPECT_EQ(kivoCentralCount(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A failed download (scenes, or a central's loads) shows the sync error and uploads
// nothing; the dialog can be closed afterwards.
TEST_F(ImportWorkflowTest, FailedDownloadUploadsNothing)
{
    for (const char16_t *fault :
         {u"get_tabela_cenas_por_usuario=soap-fault", u"get_tabela_cargas=soap-fault:2"}) {
        SCOPED_TRACE(QString::fromUtf16(fault).toStdString());
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(start({QString::fromUtf16(fault)}));
        const qsizetype shown = ui.messages.size();
        EXPECT_EQ(importOnThread(u"origem"_s, u"origem1234"_s),
                  ImportWorkflow::Outcome::DownloadFailed);
        ASSERT_EQ(ui.messages.size(), shown + 1);
        EXPECT_EQ(ui.messages.last().text, SISTEMA_MENSAGEM_ERRO_SYNC);
        EXPECT_TRUE(import->FormCloseQuery());
        EXPECT_EQ(kivoCentralCount(), 1);
        import.reset();
    }
}

// An upload that fails midway tells how far it got; the same source user's next import
// sends the rest without copying the first central again.
TEST_F(ImportWorkflowTest, FailedUploadReportsAndResumes)
{
    // The first central has three devices: the fourth upload is the second central's.
    ASSERT_NO_FATAL_FAILURE(start({u"sync_device=soap-fault:4"_s}));
    EXPECT_EQ(importOnThread(u"origem"_s, u"origem1234"_s), ImportWorkflow::Outcome::UploadFailed);
    EXPECT_TRUE(import->FormCloseQuery());
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.caption, SISTEMA_MENSAGEM_ERRO_SYNC + u" (2/2: Loja Centro, Escritório)"_s);
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last().text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_EQ(kivoCentralCount(), 3);

    EXPECT_EQ(importOnThread(u"origem"_s, u"origem1234"_s), ImportWorkflow::Outcome::Copied);
    EXPECT_EQ(kivoCentralCount(), 3);
    const TCentral *second = import->tempbancodados()->lcentrais.Items(1);
    EXPECT_EQ(devicesUnder(second->ucl_id_temp), second->ldispositivos.Count());
}

// The copies take the orders after the account's highest, in their source order, never
// past 99.
TEST(ImportOrder, CopiesFollowTheAccountsCentrals)
{
    const struct
    {
        int highest;
        std::vector<int> source, copied;
    } cases[] = {
        {0, {1, 2}, {1, 2}},
        {2, {2, 1, 1}, {5, 3, 4}},
        {97, {1, 2, 3}, {98, 99, 99}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.highest);
        TBancoDados temp;
        for (int ordem : c.source)
            temp.addCentral()->ordem = ordem;
        orderCopiesAfter(temp, c.highest);
        std::vector<int> copied;
        for (const TCentral *central : temp.lcentrais)
            copied.push_back(central->ordem);
        EXPECT_EQ(copied, c.copied);
    }
}

TEST_F(ImportWorkflowTest, ProgressDots)
{
    ASSERT_NO_FATAL_FAILURE(start());
    QStringList captions;
    for (int i = 0; i < 4; ++i) {
        import->tmrMigrandoTimer();
        captions.append(view.caption);
    }
    EXPECT_EQ(captions, (QStringList{u"."_s, u".."_s, u"..."_s, u"."_s}));
}

} // namespace
