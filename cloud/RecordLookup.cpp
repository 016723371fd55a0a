/*
 * Looks for the row the service may already have made for a new record whose insert went out
 * without an answer. unansweredInsert builds the record's identity: its kind, that kind's identity
 * fields and the id it is filed under. findRow then lists that parent's table from the service,
 * parses the answer into a throwaway database and returns the id of the first row whose identity
 * fields all match, or 0.
 */
#include "cloud/RecordLookup.h"

#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"
#include "model/RecordSync.h"
#include "model/SyncService.h"
#include "model/journal/JournalKinds.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// What a central's row is filed under: the link field the sweep filled before the upload.
int filedUnder(const TIdObject &record)
{
    // Cameras, devices, IR blasters and keypads are filed under the link; any other kind is filed
    // under its parent record's id, or 0 when it has none.
    if (const auto *camera = dynamic_cast<const TCameraJSONRecognized *>(&record))
        return camera->UserCentralLocal;
    if (const auto *device = dynamic_cast<const TDispositivos *>(&record))
        return device->user_central_local_id;
    if (const auto *blaster = dynamic_cast<const Tiavs *>(&record))
        return blaster->user_central_local_id;
    if (const auto *keypad = dynamic_cast<const Tkeypad *>(&record))
        return keypad->user_central_local_id;
    const TIdObject *parent = journal::parentOf(record);
    return parent ? parent->id : 0;
}

template <class Table>
int idOf(const Table &table, const RowIdentity &row)
{
    for (const auto *candidate : table) {
        const QVariantMap fields = journal::fieldsOf(*candidate);
        // The first candidate whose identity fields all equal the record's wins; 0 when none does.
        bool same = true;
        for (auto it = row.fields.begin(); same && it != row.fields.end(); ++it)
            same = fields.value(it.key()) == it.value();
        if (same)
            return candidate->id;
    }
    return 0;
}

} // namespace

RowIdentity rowIdentity(const TIdObject &record, int parent)
{
    RowIdentity row{journal::kindOf(record), {}, parent};
    const QStringList identity = journal::identityOf(row.kind);
    // A kind without identity fields gives an empty identity, and its empty kind makes
    // unansweredInsert look for nothing.
    if (identity.isEmpty())
        return {};
    const QVariantMap fields = journal::fieldsOf(record);
    for (const QString &field : identity)
        row.fields.insert(field, fields.value(field));
    return row;
}

std::optional<RowIdentity> unansweredInsert(const TIdObject &record)
{
    // Only a new record (id 0) whose insert went out without an answer is looked for. One without
    // a parent id is not, since its table could not be listed.
    if (record.id != 0 || !insertUnanswered(record))
        return std::nullopt;
    RowIdentity row = rowIdentity(record, filedUnder(record));
    if (row.kind.isEmpty() || row.parent <= 0)
        return std::nullopt;
    return row;
}

int findRow(SyncService &service, const RowIdentity &row)
{
    // The table each kind is listed in, by what it is filed under.
    static const QHash<QString, QString> tables{
        {u"camera"_s, u"get_tabela_seguranca_new"_s},
        {u"device"_s, u"get_tabela_dispositivos"_s},
        {u"load"_s, u"get_tabela_cargas"_s},
        {u"iav"_s, u"get_tabela_iavs"_s},
        {u"iav_channel"_s, u"get_tabela_iavs_canais"_s},
        {u"iav_ir"_s, u"get_tabela_iavs_irs"_s},
        {u"keypad"_s, u"get_tabela_keypads"_s},
        {u"password"_s, u"get_tabela_iat_senhas"_s},
        {u"keypad_key"_s, u"get_tabela_keypads_keys"_s},
    };
    // A kind not in this table gives 0, so beginFound leaves the id at 0 and the record is
    // inserted anew.
    const QString operation = tables.value(row.kind);
    if (operation.isEmpty())
        return 0;
    const QString xml = service.callText(operation, {row.parent});
    if (xml.isEmpty())
        return 0;
    // The answer is parsed into a throwaway database with one central, so the parsers have the
    // parents they expect.
    TBancoDados db;
    TCentral *X = db.addCentral();
    if (row.kind == u"camera"_s) {
        getXmlSegurancas(X->lcameras, X, db, xml);
        return idOf(X->lcameras, row);
    }
    if (row.kind == u"device"_s) {
        getXmlDispositivos(X->ldispositivos, X, db, xml);
        return idOf(X->ldispositivos, row);
    }
    if (row.kind == u"load"_s) {
        TDispositivos *D = db.addDevice(X);
        getXmlCargas(D->lcargas, D, db, xml);
        return idOf(D->lcargas, row);
    }
    if (row.kind == u"keypad"_s) {
        getXmlKeypads(X->lkeypads, X, db, xml);
        return idOf(X->lkeypads, row);
    }
    if (row.kind == u"password"_s || row.kind == u"keypad_key"_s) {
        Tkeypad *K = db.create<Tkeypad>();
        X->lkeypads.Add(K);
        if (row.kind == u"password"_s) {
            getXmlKeypadSenhas(K->lsenhakeys, K, db, xml);
            return idOf(K->lsenhakeys, row);
        }
        getXmlKeypadKeys(K->lkeypadkeys, K, db, xml);
        return idOf(K->lkeypadkeys, row);
    }
    if (row.kind == u"iav"_s) {
        getXmlIAVs(X->liavs, X, db, xml);
        return idOf(X->liavs, row);
    }
    // Every kind left here is an IR channel or code. An empty blaster, and for codes an empty
    // channel too, is made so they can be parsed under it.
    Tiavs *B = db.create<Tiavs>();
    X->liavs.Add(B);
    if (row.kind == u"iav_channel"_s) {
        getXmlIAVsCanais(B->liavscanais, B, db, xml);
        return idOf(B->liavscanais, row);
    }
    Tiavscanais *H = db.create<Tiavscanais>();
    B->liavscanais.Add(H);
    getXmlIAVsIRs(H->liavsirs, H, db, xml);
    return idOf(H->liavsirs, row);
}
