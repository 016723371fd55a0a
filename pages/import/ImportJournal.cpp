/*
 * Journals an import so that one cut short can be finished later, and finishes such imports.
 * During an import, the service answers of the download pass through RecordingTransport and are
 * stored by journalImport. ImportJournalWriter then marks each row, by its place in
 * importRowsInOrder, as sent and afterwards as stored or removed. resumeImports replays the stored
 * answers to rebuild the same temporary database, so that each place names the same row again. It
 * then restores the stored ids, looks up in the account the rows whose answer never came, adds
 * missing central links and runs the sweep again over what is left.
 */
#include "pages/import/ImportJournal.h"

#include "app/SilentInteraction.h"
#include "cloud/RecordLookup.h"
#include "cloud/SoapClient.h"
#include "cloud/WebServiceError.h"
#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"
#include "model/RecordSync.h"
#include "model/SyncService.h"
#include "model/journal/JournalKinds.h"
#include "pages/import/ImportDownload.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

using RowState = JournalImport::RowState;

RecordingTransport::RecordingTransport(std::shared_ptr<SoapTransport> inner)
    : m_inner(std::move(inner))
{}

// The answer is recorded only after the inner call returns, so a call that raises leaves no entry.
// Each entry keeps the operation name and the answer but not the arguments or the endpoint, in the
// order the calls complete.
QVariant RecordingTransport::call(const QString &endpoint, const SoapService &service,
                                  const SoapOperation &operation, const QVariantList &args)
{
    QVariant answer = m_inner->call(endpoint, service, operation, args);
    std::lock_guard lock(m_mutex);
    m_calls.append({QString::fromLatin1(operation.name), answer});
    return answer;
}

// Each entry becomes a two-element JSON array of name and answer, which is the layout
// ReplayTransport reads back.
QByteArray RecordingTransport::recorded() const
{
    QJsonArray calls;
    std::lock_guard lock(m_mutex);
    for (const auto &[name, answer] : m_calls)
        calls.append(QJsonArray{name, QJsonValue::fromVariant(answer)});
    return QJsonDocument(calls).toJson(QJsonDocument::Compact);
}

namespace {

// Hands back the recorded answers one at a time, in order. Only the operation name is checked, so
// a replay works only when the caller makes the same calls in the same order as the recorded run.
class ReplayTransport final : public SoapTransport
{
public:
    explicit ReplayTransport(const QByteArray &recorded)
        : m_calls(QJsonDocument::fromJson(recorded).array())
    {}
    QVariant call(const QString &, const SoapService &, const SoapOperation &operation,
                  const QVariantList &) override
    {
        std::lock_guard lock(m_mutex);
        // Past the last entry, `next` is an empty array whose name reads as an empty string, so a
        // call for any named operation raises below.
        const QJsonArray next =
            m_next < m_calls.size() ? m_calls.at(m_next).toArray() : QJsonArray{};
        if (next.at(0).toString() != QLatin1String(operation.name))
            throw WebServiceError(
                u"the import's journal has no answer for %1"_s.arg(QLatin1String(operation.name)));
        ++m_next;
        const QJsonValue answer = next.at(1);
        // A string answer comes back as text, and any other value goes through toInt: a recorded 7
        // is replayed as QVariant(7), and a non-number as 0.
        return answer.isString() ? QVariant(answer.toString()) : QVariant(answer.toInt());
    }

private:
    std::mutex m_mutex;
    QJsonArray m_calls;
    qsizetype m_next = 0;
};

} // namespace

// The copy sends through `recording` but uses the same WSDL location, URL, service and port as
// `client`, so its calls reach the same service while being logged.
std::unique_ptr<SoapClient> recordingClient(const SoapClient &client,
                                            std::shared_ptr<RecordingTransport> recording)
{
    auto copy = std::make_unique<SoapClient>(std::move(recording));
    copy->setWsdlLocation(client.wsdlLocation());
    copy->setUrl(client.url());
    copy->setServiceAndPort(client.service(), client.port());
    return copy;
}

std::unique_ptr<SoapClient> replayClient(const QByteArray &recorded)
{
    return std::make_unique<SoapClient>(std::make_shared<ReplayTransport>(recorded));
}

// A row's index in this list is its place, the key of the journal's rows. resumeImports finds the
// row again by that index in a rebuilt database, so the walk must produce the same order both
// times. Parents come before their children (a central before its rooms, a channel before its
// codes), and all scenes and their steps come after every central. Links and monitoring channels
// are not listed, so the writer ignores them.
std::vector<TIdObject *> importRowsInOrder(const TBancoDados &temp)
{
    std::vector<TIdObject *> rows;
    const auto add = [&rows](const auto &table) {
        for (auto *row : table)
            rows.push_back(row);
    };
    for (TCentral *X : temp.lcentrais) {
        rows.push_back(X);
        add(X->lcameras);
        add(X->lambientes);
        for (TControleWeb *W : X->lcontrolesweb) {
            rows.push_back(W);
            add(W->lbotoes);
        }
        for (TDispositivos *D : X->ldispositivos) {
            rows.push_back(D);
            add(D->lcargas);
        }
        for (Tiavs *B : X->liavs) {
            rows.push_back(B);
            for (Tiavscanais *H : B->liavscanais) {
                rows.push_back(H);
                add(H->liavsirs);
            }
        }
        for (Tkeypad *K : X->lkeypads) {
            rows.push_back(K);
            add(K->lsenhakeys);
            add(K->lkeypadkeys);
        }
    }
    for (Tcenas *S : temp.lcenastemp) {
        rows.push_back(S);
        add(S->lcenascargasblocos);
    }
    return rows;
}

ImportJournalWriter::ImportJournalWriter(ChangeJournal &journal, qint64 import,
                                         const std::vector<TIdObject *> &rows,
                                         OnJournalThread onJournalThread,
                                         std::function<void(const QString &)> failed)
    : m_journal(journal), m_import(import), m_onJournalThread(std::move(onJournalThread)),
      m_failed(std::move(failed))
{
    // Maps each row's address to its place, which is how sending and answered find the journal
    // entry of a record.
    for (std::size_t place = 0; place < rows.size(); ++place)
        m_places.emplace(rows[place], int(place));
}

// Runs `writes` through m_onJournalThread and reads `ok` right afterwards, so the runner must call
// it before returning. The first failure sets m_broken and reports its reason once; every later
// write is skipped.
void ImportJournalWriter::write(const std::function<bool()> &writes)
{
    if (m_broken)
        return;
    bool ok = true;
    QString reason;
    m_onJournalThread([&] {
        ok = writes();
        if (!ok)
            reason = m_journal.lastError();
    });
    if (!ok) {
        m_broken = true;
        m_failed(reason);
    }
}

// Rows without a place are ignored. Sent records that a request went out, so a resume looks the
// row up in the account instead of trusting an id.
void ImportJournalWriter::sending(const TIdObject &record)
{
    const auto place = m_places.find(&record);
    if (place == m_places.end())
        return;
    write([&] { return m_journal.setImportRow(m_import, place->second, {RowState::Sent, 0, 0}); });
}

void ImportJournalWriter::answered(const TIdObject &record, int answer)
{
    const auto place = m_places.find(&record);
    if (place == m_places.end())
        return;
    // A zero answer or a row without a positive id means that no copy was made. The journal entry
    // is dropped, and a resume then leaves the row alone, as if it had never been sent.
    if (answer == 0 || record.id <= 0) {
        write([&] { return m_journal.removeImportRow(m_import, place->second); });
        return;
    }
    // For a central, the link id ucl_id_temp is stored as well; on resume, markCopied uses it to
    // rebuild the link.
    const auto *central = dynamic_cast<const TCentral *>(&record);
    const JournalImport::Row row{RowState::Stored, record.id, central ? central->ucl_id_temp : 0};
    write([&] { return m_journal.setImportRow(m_import, place->second, row); });
}

qint64 journalImport(ChangeJournal &journal, const QString &sourceUser, int sourceUserId,
                     int highestOrder, const RecordingTransport &recording)
{
    // highestOrder is stored so that resumeImports can give the rebuilt copies the same sending
    // orders, which AccountRows::central compares.
    JournalImport import;
    import.sourceUser = sourceUser;
    import.sourceUserId = sourceUserId;
    import.highestOrder = highestOrder;
    import.answers = recording.recorded();
    return journal.startImport(import);
}

namespace {

// Where the lookups of rows whose answer never came read the logged-in account.
class AccountRows
{
public:
    // m_db is a scratch database, under the logged-in user's session, that is reused for every
    // lookup.
    explicit AccountRows(SyncService &sync)
        : m_sync(sync), m_db(SessionDefaults{sync.Id_Usuario(), 0})
    {}

    // The copy of the central in the account (same MAC, name and sending order) and its
    // link to the logged-in user; null when the service did not make it.
    TCentral *central(const TCentral &copy, int *link)
    {
        *link = 0;
        // Each call fetches the account's centrals anew. When several centrals match, the last one
        // listed wins, and the same holds for the matching link.
        TabelaCentral &centrals = m_db.lcentrais;
        centrals.Clear();
        getXmlCentral(
            centrals, m_db,
            m_sync.callText(u"get_tabela_centrais"_s,
                            {m_sync.Id_Usuario(), m_sync.Nome_Usuario(), m_sync.Senha_Usuario()}));
        TCentral *found = nullptr;
        for (TCentral *c : centrals) {
            if (c->mac == copy.mac && c->nome == copy.nome && c->ordem == copy.ordem)
                found = c;
        }
        if (!found)
            return nullptr;
        m_db.lusercentrallocals.Clear();
        getXmlUserCentralLocal(m_db.lusercentrallocals, m_db,
                               m_sync.callText(u"get_user_central_local"_s,
                                               {m_sync.Nome_Usuario(), m_sync.Senha_Usuario()}));
        for (const Tusercentrallocal *L : m_db.lusercentrallocals) {
            if (L->central_id == found->id && L->user_id == m_sync.Id_Usuario())
                *link = L->id;
        }
        return found;
    }

    // The id of the account's row that is the copy of `copy`, filed under the parent
    // whose new id is `parent`; 0 when there is none. A web control button names the
    // copy of its IR code, `codeId`.
    int copyOf(const TIdObject &copy, int parent, int codeId)
    {
        // Rows that rowIdentity can name are found through findRow. The typed branches below
        // handle the other rows by fetching the parent's table and comparing fields.
        if (const RowIdentity row = rowIdentity(copy, parent); !row.kind.isEmpty())
            return findRow(m_sync, row);
        const auto table = [&](const QString &operation) {
            return m_sync.callText(operation, {parent});
        };
        // X only serves as the parent that the room and web control lists are parsed into.
        TCentral *X = m_db.addCentral();
        if (auto *room = dynamic_cast<const TAmbiente *>(&copy)) {
            getXmlAmbientes(X->lambientes, X, m_db, table(u"get_tabela_ambientes"_s));
            return idOf(X->lambientes, [room](const TAmbiente &r) {
                return r.nome == room->nome && r.icones_id == room->icones_id;
            });
        }
        if (auto *control = dynamic_cast<const TControleWeb *>(&copy)) {
            getXmlControlesWeb(X->lcontrolesweb, X, m_db, table(u"get_tabela_controles_web"_s));
            return idOf(X->lcontrolesweb, [control](const TControleWeb &w) {
                return w.nome == control->nome && w.icones_id == control->icones_id;
            });
        }
        if (auto *button = dynamic_cast<const TBotaoControleWeb *>(&copy)) {
            TControleWeb *W = m_db.create<TControleWeb>();
            getXmlBotoesControleWeb(W->lbotoes, W, m_db, table(u"get_tabela_botoes_controle"_s));
            // A codeId of 0, meaning the IR code is not stored yet, matches only buttons whose
            // iav_ir_id is 0.
            return idOf(W->lbotoes, [button, codeId](const TBotaoControleWeb &b) {
                return b.key == button->key && b.keypos == button->keypos && b.iav_ir_id == codeId;
            });
        }
        if (auto *scene = dynamic_cast<const Tcenas *>(&copy)) {
            m_db.lcenastemp.Clear();
            getXmlCenasUsuario(
                m_db.lcenastemp, m_db,
                m_sync.callText(u"get_tabela_cenas_por_usuario"_s, {m_sync.Id_Usuario()}));
            // A scene is filed under the link of the first copied central: that tells it
            // from the account's own scenes of the same name.
            return idOf(m_db.lcenastemp, [scene, parent](const Tcenas &s) {
                return s.user_central_local_id == parent && s.nome == scene->nome &&
                       s.key == scene->key;
            });
        }
        if (auto *step = dynamic_cast<const Tcenascargasblocos *>(&copy)) {
            Tcenas *S = m_db.create<Tcenas>();
            getXmlCenasCargasBlocos(
                S->lcenascargasblocos, S, m_db,
                m_sync.callText(u"get_tabela_cenas_cargas_blocos"_s, {parent, -1}));
            // Steps are matched by ordem and blocos_id within the table of the scene whose new id
            // is `parent`.
            return idOf(S->lcenascargasblocos, [step](const Tcenascargasblocos &s) {
                return s.ordem == step->ordem && s.blocos_id == step->blocos_id;
            });
        }
        return 0;
    }

private:
    // Returns the id of the first matching row, or 0 when no row matches.
    template <class Table, class Same>
    static int idOf(const Table &table, Same same)
    {
        for (const auto *row : table) {
            if (same(*row))
                return row->id;
        }
        return 0;
    }

    SyncService &m_sync;
    TBancoDados m_db;
};

// The server id of the row the copy is filed under, as the import sweep files it (0 when
// that row has none yet).
int parentIdOf(const TIdObject &copy, const TBancoDados &temp)
{
    // Rows filed under a central use the central's link id, as the download fetched them by link:
    // cameras, rooms, web controls, and any row whose parent from journal::parentOf is a central.
    // Other rows use their parent's id. Example: a room whose central has link 310 yields 310; a
    // scene yields the link of the first central that has one.
    if (auto *camera = dynamic_cast<const TCameraJSONRecognized *>(&copy))
        return camera->CentralPai ? camera->CentralPai->ucl_id_temp : 0;
    if (auto *button = dynamic_cast<const TBotaoControleWeb *>(&copy))
        return button->controle_pai ? button->controle_pai->id : 0;
    if (dynamic_cast<const Tcenas *>(&copy)) {
        for (const TCentral *X : temp.lcentrais) {
            if (X->ucl_id_temp > 0)
                return X->ucl_id_temp;
        }
        return 0;
    }
    if (auto *step = dynamic_cast<const Tcenascargasblocos *>(&copy))
        return step->cena_pai ? step->cena_pai->id : 0;
    if (auto *room = dynamic_cast<const TAmbiente *>(&copy))
        return room->central_pai ? room->central_pai->ucl_id_temp : 0;
    if (auto *control = dynamic_cast<const TControleWeb *>(&copy))
        return control->central_pai ? control->central_pai->ucl_id_temp : 0;
    const TIdObject *parent = journal::parentOf(copy);
    if (auto *X = dynamic_cast<const TCentral *>(parent))
        return X->ucl_id_temp;
    return parent ? parent->id : 0;
}

// The copy of the IR code a web control button sends (0 while it has no id).
int codeCopyOf(const TIdObject &row, const TBancoDados &temp)
{
    // Compares the button's source code id, saved by the download in temp_iav_ir_id, with each
    // code's temp_id and returns that code's current id. That id is 0 until the code is stored,
    // and the first match across all centrals wins.
    const auto *button = dynamic_cast<const TBotaoControleWeb *>(&row);
    if (!button)
        return 0;
    for (const TCentral *X : temp.lcentrais) {
        for (const Tiavs *B : X->liavs) {
            for (const Tiavscanais *H : B->liavscanais) {
                for (const Tiavsirs *code : H->liavsirs) {
                    if (code->temp_id == button->temp_iav_ir_id)
                        return code->id;
                }
            }
        }
    }
    return 0;
}

// The row as the import sweep leaves it once the service made it.
void markCopied(TIdObject &row, const JournalImport::Row &stored, int userId)
{
    // Clearing modificado marks the row as already made on the server. A central whose link was
    // journaled gets a link object carrying that id, listed on the central.
    row.id = stored.serverId;
    row.modificado = false;
    if (auto *X = dynamic_cast<TCentral *>(&row)) {
        X->foi_migrado = true;
        if (stored.link > 0) {
            Tusercentrallocal *link = newCentralLink(*X, userId);
            link->id = stored.link;
            link->central_ref = X;
            listCentralLink(*X, link);
        }
    } else if (auto *scene = dynamic_cast<Tcenas *>(&row)) {
        scene->foi_migrado = true;
    } else if (auto *step = dynamic_cast<Tcenascargasblocos *>(&row)) {
        step->foi_migrado = true;
    }
}

// A central made without its link (the program stopped between the two calls) gets it
// now, as the central's upload would have made it.
int linkCentral(TCentral &X, SyncService &sync)
{
    // Returns 0 when no link object is made or when its sync gets 0 from the service; only a link
    // that was made is listed on the central.
    Tusercentrallocal *link = newCentralLink(X, sync.Id_Usuario());
    if (!link || link->sync(&sync) == 0)
        return 0;
    listCentralLink(X, link);
    return link->id;
}

// Discards the stage texts. `done` records that the sweep reported its finish, which resumeImports
// requires before it ends the import.
class QuietProgress final : public ImportSyncProgress
{
public:
    void setProgressText(const QString &) override {}
    void finished() override { done = true; }
    bool done = false;
};

} // namespace

ImportResumeResult resumeImports(ChangeJournal &journal, const ImportResumeServices &services)
{
    ImportResumeResult result;
    const int userId = services.sync.Id_Usuario();
    for (const JournalImport &import : journal.imports()) {
        // Every journaled import is counted, including those that fail below.
        ++result.imports;
        const QString label = u"the import from %1"_s.arg(import.sourceUser);
        std::unique_ptr<TBancoDados> temp;
        try {
            // The replay ignores arguments, so the password is left empty and no progress callback
            // is given. orderCopiesAfter must use the stored highestOrder so that the copies
            // regain the orders they had, which the central lookup compares.
            const auto replay = replayClient(journal.importAnswers(import.id));
            temp = downloadSourceAccount(*replay, {import.sourceUser, {}, import.sourceUserId},
                                         userId, {});
            orderCopiesAfter(*temp, import.highestOrder);
        } catch (const std::exception &error) {
            // A failed rebuild leaves the import in the journal and moves on to the next import.
            result.failures << label + u" cannot be built again: "_s +
                                   QString::fromUtf8(error.what());
            continue;
        }
        const std::vector<TIdObject *> rows = importRowsInOrder(*temp);
        // rowAt yields null for a place outside the rebuilt list, and the journal entries for such
        // places are skipped.
        const auto rowAt = [&rows](int place) {
            return place >= 0 && std::size_t(place) < rows.size() ? rows[std::size_t(place)]
                                                                  : nullptr;
        };
        bool written = true;
        try {
            for (auto it = import.rows.cbegin(); it != import.rows.cend(); ++it) {
                // Stored rows take their journaled ids first, so that the lookups below find the
                // parent ids they need.
                if (TIdObject *row = rowAt(it.key()); row && it->state == RowState::Stored)
                    markCopied(*row, *it, userId);
            }
            // The rows whose answer never came, in place order: a row's parent has its
            // id before the row is looked for.
            AccountRows account(services.sync);
            for (auto it = import.rows.cbegin(); it != import.rows.cend(); ++it) {
                TIdObject *row = rowAt(it.key());
                if (!row || it->state != RowState::Sent)
                    continue;
                JournalImport::Row found{RowState::Stored, 0, 0};
                // A central is found by MAC, name and order and also gets its link. Any other row
                // needs its parent's id, and a row whose parent has no id yet is not looked up.
                if (auto *X = dynamic_cast<TCentral *>(row)) {
                    const TCentral *copy = account.central(*X, &found.link);
                    found.serverId = copy ? copy->id : 0;
                } else if (const int parent = parentIdOf(*row, *temp); parent > 0) {
                    found.serverId = account.copyOf(*row, parent, codeCopyOf(*row, *temp));
                }
                // A row that was not found is dropped from the journal and keeps id 0, and it
                // stays modified for the sweep below.
                if (found.serverId <= 0) {
                    // `&& written` comes second so that every journal write runs even after one
                    // has failed; `written` then shows whether any of them failed.
                    written = journal.removeImportRow(import.id, it.key()) && written;
                    continue;
                }
                written = journal.setImportRow(import.id, it.key(), found) && written;
                markCopied(*row, found, userId);
            }
            // A central that was made without its link, so that it has an id but no link id, gets
            // its link now, and its journal entry is rewritten to carry that link.
            for (int place = 0; place < int(rows.size()); ++place) {
                auto *X = dynamic_cast<TCentral *>(rows[std::size_t(place)]);
                if (!X || X->id <= 0 || X->ucl_id_temp > 0)
                    continue;
                if (const int link = linkCentral(*X, services.sync); link > 0)
                    written =
                        journal.setImportRow(import.id, place, {RowState::Stored, X->id, link}) &&
                        written;
            }
            if (!written)
                result.failures << u"the journal of pending changes cannot be written: "_s +
                                       journal.lastError();
        } catch (const std::exception &error) {
            result.failures << label + u": "_s + QString::fromUtf8(error.what());
            continue;
        }
        // The runner calls each write at once, as ImportJournalWriter::write needs; each failed
        // write adds a failure to the result.
        ImportJournalWriter writer(
            journal, import.id, rows, [](const std::function<void()> &f) { f(); },
            [&](const QString &reason) {
                result.failures << u"the journal of pending changes cannot be written: "_s + reason;
            });
        QuietProgress progress;
        SilentInteraction messages; // the sweep's last message box, for the report
        SyncAllByCentral(temp.get(), services.sync, messages, progress, writer, services.trace);
        // centralsAdded becomes true when any rebuilt central ended with a link id.
        for (const TCentral *X : temp->lcentrais)
            result.centralsAdded = result.centralsAdded || X->ucl_id_temp > 0;
        // The import leaves the journal only when the sweep reported its finish and endImport
        // succeeds. Otherwise it stays journaled, and the failure carries the sweep's last
        // message.
        if (progress.done && journal.endImport(import.id))
            ++result.finished;
        else
            result.failures << label + u" did not go to its end: "_s + messages.lastMessage;
    }
    return result;
}
