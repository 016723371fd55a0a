/*
 * Checks that a journaled account import survives being killed. It copies one account into another
 * over SOAP against the simulator, and CuttingTransport stops every call from a chosen upload on.
 * After each cut, resumeImports picks the import up again from its ChangeJournal file. kivoRows
 * then dumps the target account as a sorted list of rows without ids, so the
 * interrupted-and-resumed account can be compared with one imported in a single pass. One test
 * runs the same import on the dialog's thread, and another replays a recorded download without the
 * service.
 */
#include "PagesFixture.h"

#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapSyncService.h"
#include "cloud/SoapTransport.h"
#include "cloud/WebServiceError.h"
#include "model/ProcessamentoDoXML.h"
#include "model/journal/ChangeJournal.h"
#include "model/journal/JournalKinds.h"
#include "pages/import/ImportDownload.h"
#include "pages/import/ImportJournal.h"
#include "pages/import/ImportView.h"
#include "pages/import/ImportWorkflow.h"

#include "tests/support/EventLoopWaits.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Stops every call from the `cutAt`-th upload on, as a killed program would: the upload
// that is cut is either never made (Before) or made with its answer lost (AnswerLost).
class CuttingTransport final : public SoapTransport
{
public:
    // Before throws in place of the cut upload. AnswerLost lets the upload reach the service and
    // throws afterwards.
    enum class Mode { Before, AnswerLost };
    CuttingTransport(std::shared_ptr<SoapTransport> inner, int cutAt, Mode mode)
        : m_inner(std::move(inner)), m_cutAt(cutAt), m_mode(mode)
    {}
    // An upload is any operation whose name starts with "sync_". Once a cut has happened, m_cut
    // makes every later call throw, whether or not it is an upload. With cutAt 0 the counter,
    // which is 1 on the first upload, never equals it, so the transport only counts.
    QVariant call(const QString &endpoint, const SoapService &service,
                  const SoapOperation &operation, const QVariantList &args) override
    {
        const bool upload = QLatin1String(operation.name).startsWith("sync_"_L1);
        if (upload)
            ++uploads;
        if (m_cut || (upload && uploads == m_cutAt && m_mode == Mode::Before)) {
            m_cut = true;
            throw WebServiceError(u"killed"_s);
        }
        QVariant answer = m_inner->call(endpoint, service, operation, args);
        // Only AnswerLost gets here for the cut upload, because Before has already thrown above.
        // The service has applied the change, but the caller sees a failure.
        if (upload && uploads == m_cutAt) {
            m_cut = true;
            throw WebServiceError(u"killed after the call"_s);
        }
        return answer;
    }
    // Counts every upload seen, including the one that was cut.
    int uploads = 0;

private:
    std::shared_ptr<SoapTransport> m_inner;
    int m_cutAt;
    Mode m_mode;
    bool m_cut = false;
};

// The demo user "kivo" (id 2) imports the seed's account "origem" (two centrals with
// devices, loads, rooms, web controls and buttons, IR codes, keypads with keys, cameras,
// scenes with steps).
class ImportJournalTest : public PagesFixture
{
protected:
    // The password is stored as the hex MD5 digest of the user's password, and the same digest is
    // used later for direct service queries.
    void SetUp() override
    {
        PagesFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        digest = QString::fromLatin1(
            QCryptographicHash::hash("kivo1234", QCryptographicHash::Md5).toHex());
        session.login.Senha_Usuario = digest;
    }

    // The WSDL is fetched from the simulator's account endpoint, so the simulator must already be
    // running.
    std::unique_ptr<SoapClient> clientOver(std::shared_ptr<SoapTransport> transport)
    {
        auto client = std::make_unique<SoapClient>(std::move(transport));
        client->setWsdlLocation(account->endpoint() + u"?wsdl"_s);
        return client;
    }
    // Each call gets an HTTP client with a 5000 ms timeout.
    static std::shared_ptr<SoapTransport> http()
    {
        return std::make_shared<HttpSoapTransport>(
            std::make_shared<HttpClient>(std::chrono::milliseconds(5000)));
    }

    // Imports "origem" into kivo's account, the journal at `path`, through `transport`;
    // on the import's own thread, as the dialog's button starts it, or on this one.
    ImportWorkflow::Outcome importThrough(std::shared_ptr<SoapTransport> transport,
                                          const QString &path, bool onThread = false)
    {
        ChangeJournal journal;
        openJournal(journal, path);
        const auto client = clientOver(std::move(transport));
        NoImportView view;
        ImportWorkflow import(*client, session.login, &journal, ui, view, {});
        // Off the thread, importConfiguration runs synchronously and its outcome is returned
        // directly.
        if (!onThread)
            return import.importConfiguration(u"origem"_s, u"origem1234"_s).outcome;
        std::optional<ImportWorkflow::Outcome> outcome;
        QObject::connect(&import, &ImportWorkflow::importFinished,
                         [&outcome](ImportWorkflow::Outcome o) { outcome = o; });
        // On the thread, the button must accept the request, and the outcome arrives later through
        // importFinished. The wait is up to 20000 ms.
        EXPECT_TRUE(import.btnImportarOKClick(u"origem"_s, u"origem1234"_s));
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 20000));
        // If no outcome arrived, DownloadFailed is returned, so the caller's comparison fails as
        // well.
        return outcome.value_or(ImportWorkflow::Outcome::DownloadFailed);
    }

    // Uses EXPECT so a journal that fails to open is reported with its error text without aborting
    // the helper.
    static void openJournal(ChangeJournal &journal, const QString &path)
    {
        QString error;
        EXPECT_TRUE(journal.open(path, &error)) << error.toStdString();
    }

    // Opens the same journal file again with a fresh client, as a restarted program would, and
    // resumes every pending import for user id 2.
    ImportResumeResult resume(const QString &path)
    {
        ChangeJournal journal;
        openJournal(journal, path);
        const auto client = clientOver(http());
        SoapSyncService sync(client.get(), u"kivo"_s, digest, 2);
        ImportResumeResult result = resumeImports(journal, {sync, {}});
        EXPECT_TRUE(journal.imports().isEmpty()) << "an import that went to its end is gone";
        return result;
    }

    QString ask(const QString &operation, const QVariantList &args)
    {
        return account->invoke(operation, args).toString();
    }

    // Every row of kivo's account, without ids, one line each, sorted: two accounts that
    // hold the same copies (and no row twice) give the same list.
    std::string kivoRows()
    {
        QStringList rows;
        // A separate in-memory database is used, so nothing loaded by the import itself leaks into
        // the dump.
        TBancoDados db{SessionDefaults{2, 0}};
        getXmlCentral(db.lcentrais, db, ask(u"get_tabela_centrais"_s, {2, u"kivo"_s, digest}));
        getXmlUserCentralLocal(db.lusercentrallocals, db,
                               ask(u"get_user_central_local"_s, {u"kivo"_s, digest}));
        // Every row is prefixed with its central's name, MAC and order, so equal children of
        // different centrals still give different lines.
        for (TCentral *X : db.lcentrais) {
            const QString c = u"%1 %2 %3"_s.arg(X->nome, X->mac).arg(X->ordem);
            rows << u"central "_s + c;
            for (const Tusercentrallocal *L : db.lusercentrallocals) {
                // Only links of this central belonging to user 2 count. Each link's id is the key
                // for that central's devices, rooms, web controls, IAVs, keypads and cameras.
                if (L->central_id != X->id || L->user_id != 2)
                    continue;
                rows << u"link "_s + c;
                const int ucl = L->id;
                // Child tables are fetched by their parent's id, such as a device's loads or a web
                // control's buttons, but only names, MACs, channels and keys go into the rows.
                getXmlDispositivos(X->ldispositivos, X, db,
                                   ask(u"get_tabela_dispositivos"_s, {ucl}));
                for (TDispositivos *D : X->ldispositivos) {
                    rows << u"%1 device %2 %3"_s.arg(c, D->mac).arg(D->tipo);
                    getXmlCargas(D->lcargas, D, db, ask(u"get_tabela_cargas"_s, {D->id}));
                    for (const TCargas *load : D->lcargas)
                        rows << u"%1 %2 load %3 %4"_s.arg(c, D->mac)
                                    .arg(load->canal)
                                    .arg(load->nome);
                }
                getXmlAmbientes(X->lambientes, X, db, ask(u"get_tabela_ambientes"_s, {ucl}));
                for (const TAmbiente *room : X->lambientes)
                    rows << u"%1 room %2"_s.arg(c, room->nome);
                getXmlControlesWeb(X->lcontrolesweb, X, db,
                                   ask(u"get_tabela_controles_web"_s, {ucl}));
                for (TControleWeb *W : X->lcontrolesweb) {
                    rows << u"%1 control %2"_s.arg(c, W->nome);
                    getXmlBotoesControleWeb(W->lbotoes, W, db,
                                            ask(u"get_tabela_botoes_controle"_s, {W->id}));
                    for (const TBotaoControleWeb *b : W->lbotoes)
                        rows << u"%1 %2 button %3 %4"_s.arg(c, W->nome).arg(b->key).arg(b->keypos);
                }
                getXmlIAVs(X->liavs, X, db, ask(u"get_tabela_iavs"_s, {ucl}));
                for (Tiavs *B : X->liavs) {
                    rows << u"%1 iav %2"_s.arg(c, B->mac);
                    getXmlIAVsCanais(B->liavscanais, B, db,
                                     ask(u"get_tabela_iavs_canais"_s, {B->id}));
                    for (Tiavscanais *H : B->liavscanais) {
                        rows << u"%1 channel %2"_s.arg(c).arg(H->numero);
                        getXmlIAVsIRs(H->liavsirs, H, db, ask(u"get_tabela_iavs_irs"_s, {H->id}));
                        for (const Tiavsirs *code : H->liavsirs)
                            rows << u"%1 %2 code %3"_s.arg(c).arg(H->numero).arg(code->key);
                    }
                }
                getXmlKeypads(X->lkeypads, X, db, ask(u"get_tabela_keypads"_s, {ucl}));
                for (Tkeypad *K : X->lkeypads) {
                    rows << u"%1 keypad %2"_s.arg(c, K->mac);
                    getXmlKeypadKeys(K->lkeypadkeys, K, db,
                                     ask(u"get_tabela_keypads_keys"_s, {K->id}));
                    for (const Tkeypadkey *key : K->lkeypadkeys)
                        rows << u"%1 %2 key %3"_s.arg(c, K->mac).arg(key->key);
                }
                getXmlSegurancas(X->lcameras, X, db, ask(u"get_tabela_seguranca_new"_s, {ucl}));
                for (const TCameraJSONRecognized *camera : X->lcameras)
                    rows << u"%1 camera %2"_s.arg(c, camera->NomeApresentacao);
            }
        }
        // Scenes are fetched per user, not per central, so they are dumped once after every
        // central.
        getXmlCenasUsuario(db.lcenastemp, db, ask(u"get_tabela_cenas_por_usuario"_s, {2}));
        for (Tcenas *S : db.lcenastemp) {
            rows << u"scene "_s + S->nome;
            getXmlCenasCargasBlocos(S->lcenascargasblocos, S, db,
                                    ask(u"get_tabela_cenas_cargas_blocos"_s, {S->id, -1}));
            for (const Tcenascargasblocos *step : S->lcenascargasblocos)
                rows << u"%1 step %2 %3"_s.arg(S->nome).arg(step->ordem).arg(step->blocos_id);
        }
        // Sorting makes the dump independent of the order the service returns rows in, while a row
        // copied twice still shows up as a repeated line.
        rows.sort();
        return rows.join(u'\n').toStdString();
    }

    QTemporaryDir dir;
    QString digest;
};

// An import killed before, during or after any of its uploads goes on from the journal
// where it stopped: the account ends with the same rows as an import that was never
// interrupted, none missing and none twice. An upload whose answer was lost is found in
// the account and not made again.
TEST_F(ImportJournalTest, AKilledImportGoesOnWithoutLossOrDuplicates)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    // A cut at 0 never triggers, so this first import runs to the end while counting the uploads a
    // whole import makes.
    const auto counting =
        std::make_shared<CuttingTransport>(http(), 0, CuttingTransport::Mode::Before);
    ASSERT_EQ(importThrough(counting, dir.filePath(u"whole.sqlite"_s)),
              ImportWorkflow::Outcome::Copied);
    const int uploads = counting->uploads;
    // More than 40 uploads are needed for the cut points below to fall in distinct places.
    ASSERT_GT(uploads, 40);
    const std::string expected = kivoRows();
    {
        ChangeJournal journal;
        QString error;
        ASSERT_TRUE(journal.open(dir.filePath(u"whole.sqlite"_s), &error));
        EXPECT_TRUE(journal.imports().isEmpty()) << "a whole import leaves nothing behind";
    }

    // The first uploads (central, link, cameras, rooms), some in the middle, the last ones.
    QList<int> cuts{1, 2, 3, 4, 5, 6, 8, 11, 15, uploads / 2, uploads - 6, uploads - 2, uploads};
    // Adds every fifth upload from 17 up to seven before the end. For example, with 50 uploads
    // this adds 17, 22, 27, 32, 37 and 42.
    for (int step = 17; step < uploads - 6; step += 5)
        cuts << step;
    for (const int cut : cuts) {
        for (const auto mode :
             {CuttingTransport::Mode::Before, CuttingTransport::Mode::AnswerLost}) {
            const bool lost = mode == CuttingTransport::Mode::AnswerLost;
            SCOPED_TRACE(u"cut at upload %1 of %2, %3"_s.arg(cut)
                             .arg(uploads)
                             .arg(lost ? u"answer lost"_s : u"before the call"_s)
                             .toStdString());
            // Each case resets the fixture and starts the simulator again, so the cut import
            // starts from the same account as the whole one.
            TearDown();
            SetUp();
            ASSERT_NO_FATAL_FAILURE(startSimulator());
            // Each cut and mode gets its own journal file, so no case resumes another case's
            // import.
            const QString path = dir.filePath(u"cut-%1-%2.sqlite"_s.arg(cut).arg(int(mode)));
            EXPECT_EQ(importThrough(std::make_shared<CuttingTransport>(http(), cut, mode), path),
                      ImportWorkflow::Outcome::UploadFailed);
            // Resuming must find exactly the one interrupted import and finish it. Any failure
            // texts are printed if it does not.
            const ImportResumeResult result = resume(path);
            EXPECT_EQ(result.imports, 1);
            EXPECT_EQ(result.finished, 1) << result.failures.join(u"; "_s).toStdString();
            EXPECT_TRUE(result.centralsAdded);
            // The resumed account must dump the same rows as the uninterrupted one, with none
            // missing and none twice.
            EXPECT_EQ(kivoRows(), expected);
        }
    }
}

// The dialog's import, on its own thread, is journaled the same way.
TEST_F(ImportJournalTest, TheDialogsImportIsJournaledFromItsThread)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    // The uninterrupted import on the thread gives the expected rows. The fixture is then reset
    // before the cut run.
    ASSERT_EQ(importThrough(http(), dir.filePath(u"whole.sqlite"_s), true),
              ImportWorkflow::Outcome::Copied);
    const std::string expected = kivoRows();
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    const QString path = dir.filePath(u"cut.sqlite"_s);
    const auto cutting =
        std::make_shared<CuttingTransport>(http(), 20, CuttingTransport::Mode::AnswerLost);
    EXPECT_EQ(importThrough(cutting, path, true), ImportWorkflow::Outcome::UploadFailed);
    EXPECT_EQ(resume(path).finished, 1);
    EXPECT_EQ(kivoRows(), expected);
}

// The recorded download builds the same temporary database again: the same rows in the
// same places, without asking the service.
TEST_F(ImportJournalTest, TheRecordedDownloadBuildsTheSameRows)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    // Every call made through the recording client is kept, so the download can be replayed later.
    auto recording = std::make_shared<RecordingTransport>(http());
    const auto base = clientOver(http());
    const auto client = recordingClient(*base, recording);
    // The source user is identified through the plain client, so that call is not recorded.
    const SourceLogin source = identifySourceUser(*base, u"origem"_s, u"origem1234"_s);
    const auto first = downloadSourceAccount(*client, source, 2, {});
    TearDown(); // the service is gone: the replay asks nothing
    SetUp();
    const auto again =
        downloadSourceAccount(*replayClient(recording->recorded()), {u"origem"_s, {}, 6}, 2, {});
    const auto a = importRowsInOrder(*first);
    const auto b = importRowsInOrder(*again);
    ASSERT_EQ(a.size(), b.size());
    // Both downloads must give rows of the same types and names in the same positions.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(typeid(*a[i]), typeid(*b[i])) << i;
        EXPECT_EQ(journal::nameOf(*a[i]), journal::nameOf(*b[i])) << i;
    }
    // A replay asked for something else than what was recorded raises.
    EXPECT_THROW(highestCentralOrder(*replayClient(recording->recorded()), 2, u"kivo"_s, digest),
                 WebServiceError);
}

} // namespace
