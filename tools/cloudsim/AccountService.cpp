/*
 * Simulates the account web service. The constructor maps each operation name to a handler over
 * AccountStore, and call dispatches a SOAP call to its handler. Read operations select rows and
 * render them with xmlTable. Write operations go through syncRow, which inserts, updates or
 * deletes one row after checking its parent rows. Operations that need a login check name and
 * password with userIdFor. A malformed integer parameter in any handler becomes a fault through
 * BadParameter.
 */
#include "tools/cloudsim/AccountService.h"

#include "cloud/ServiceOperations.h"
#include "tools/cloudsim/AccountStore.h"
#include "tools/cloudsim/Schema.h"
#include "tools/cloudsim/SoapMessage.h"
#include "tools/cloudsim/XmlTable.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace cloudsim {

namespace {
// Thrown by intParam and caught only in call, so handlers must be reached through call.
struct BadParameter
{
    QString message;
};

int intParam(const QHash<QString, QString> &params, const QString &name)
{
    // A missing or blank parameter reads as 0. " 12 " gives 12, while "1.5" or "abc" throws.
    const QString text = params.value(name).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw BadParameter{u"parameter %1 is not an integer"_s.arg(name)};
    return value;
}

bool isDigest(const QString &text)
{
    // Matches exactly 32 hex digits, the length of an MD5 digest written in hex.
    static const QRegularExpression hex(u"^[0-9A-Fa-f]{32}$"_s);
    return hex.match(text).hasMatch();
}

// A password matches when it is the stored text, or when both are MD5 digests that differ
// only in letter case.
bool passwordMatches(const QString &stored, const QString &given)
{
    return stored == given ||
           (isDigest(stored) && isDigest(given) && stored.compare(given, Qt::CaseInsensitive) == 0);
}

// These are the columns returned for login lookups. The full list adds the registration name,
// address and phone columns.
const QStringList LoginUserAttributes{u"id"_s,    u"user_id"_s, u"nome"_s,         u"senha"_s,
                                      u"email"_s, u"client"_s,  u"administrador"_s};
const QStringList FullUserAttributes =
    LoginUserAttributes + QStringList{u"nomecadastro"_s, u"bairro"_s,      u"logradouro"_s,
                                      u"numero"_s,       u"complemento"_s, u"cidade"_s,
                                      u"uf"_s,           u"pais"_s,        u"cep"_s,
                                      u"telefone1"_s,    u"telefone2"_s};
} // namespace

AccountService::AccountService(AccountStore &store) : m_store(store)
{
    // Each list operation filters a table column by an integer parameter. For example,
    // get_tabela_iavs_canais returns the iavs_canais rows whose iav_id equals the iavs_id
    // parameter.
    const QString ucl = u"user_central_local_id"_s;
    addListOperation(u"get_tabela_dispositivos"_s, u"dispositivos"_s, ucl, ucl);
    addListOperation(u"get_tabela_cargas"_s, u"cargas"_s, u"dispositivos_id"_s,
                     u"dispositivos_id"_s);
    addListOperation(u"get_tabela_cargas_monitoramento"_s, u"cargas_monitoramento"_s,
                     u"dispositivos_id"_s, u"dispositivos_id"_s);
    addListOperation(u"get_tabela_iavs"_s, u"iavs"_s, ucl, ucl);
    addListOperation(u"get_tabela_iavs_canais"_s, u"iavs_canais"_s, u"iav_id"_s, u"iavs_id"_s);
    addListOperation(u"get_tabela_iavs_irs"_s, u"iavs_irs"_s, u"iavs_canais_id"_s,
                     u"iavs_canais_id"_s);
    // The last argument hides columns from the answer; here it hides the scene's user_id.
    addListOperation(u"get_tabela_cenas_agendamento"_s, u"cenas"_s, ucl, ucl, {u"user_id"_s});
    addListOperation(u"get_tabela_cenas_por_usuario"_s, u"cenas"_s, u"user_id"_s, u"user_id"_s,
                     {u"user_id"_s});
    addListOperation(u"get_tabela_keypads"_s, u"keypads"_s, ucl, ucl);
    addListOperation(u"get_tabela_keypads_keys"_s, u"keypads_keys"_s, u"keypad_id"_s,
                     u"keypad_id"_s);
    addListOperation(u"get_tabela_iat_senhas"_s, u"iat_senhas"_s, u"dispositivos_id"_s,
                     u"dispositivos_id"_s);
    addListOperation(u"get_tabela_seguranca_new"_s, u"seguranca"_s, ucl, ucl,
                     {u"zonas_id"_s, u"url"_s, u"protegido"_s, u"alarm"_s, u"codigo"_s, u"ret"_s,
                      u"sessionid"_s});
    addListOperation(u"get_tabela_ambientes"_s, u"ambientes"_s, ucl, u"ucl_id"_s);
    addListOperation(u"get_tabela_controles_web"_s, u"controles_web"_s, ucl, u"ucl_id"_s);
    addListOperation(u"get_tabela_botoes_controle"_s, u"botoes_controle"_s, u"controle_id"_s,
                     u"controle_id"_s);
    // An empty filter column returns every row of the table.
    addListOperation(u"get_tabela_icones"_s, u"icones"_s, {}, {});
    addListOperation(u"get_tabela_gerador"_s, u"gerador"_s, {}, {});
    addListOperation(u"get_parametros"_s, u"parametros"_s, {}, {});

    // Each table's sync operation name and parent check come from its Entity description.
    for (const QString &table :
         {u"dispositivos"_s, u"cargas"_s, u"cargas_monitoramento"_s, u"cenas"_s,
          u"cenas_cargas_blocos"_s, u"iavs"_s, u"iavs_canais"_s, u"iavs_irs"_s, u"keypads"_s,
          u"keypads_keys"_s, u"iat_senhas"_s, u"seguranca"_s, u"ambientes"_s, u"controles_web"_s,
          u"botoes_controle"_s})
        addSyncOperation(table);

    m_handlers.insert(u"sync_user_central_local"_s, [this](const Params &p) {
        // The link row is written only when both the user and the central it names exist.
        return ServiceResult::ofInt(syncRow(u"users_centrals_locals"_s, p,
                                            {u"user_id:usuarios"_s, u"central_id:centrais"_s}));
    });

    m_handlers.insert(u"get_usuario_id"_s, [this](const Params &p) {
        // Answers 0 when no user with that name has a matching password.
        return ServiceResult::ofInt(userIdFor(p.value(u"nome"_s), p.value(u"senha"_s)).value_or(0));
    });

    // Looks up the user by numeric id and returns only the login columns; get_um_usuario_update
    // does the same with the full column list.
    m_handlers.insert(u"get_um_usuario"_s, [this](const Params &p) {
        return ServiceResult::ofText(
            xmlTable(u"usuarios"_s, LoginUserAttributes,
                     m_store.select(u"usuarios"_s, u"\"id\" = ?"_s, {intParam(p, u"id"_s)})));
    });
    m_handlers.insert(u"get_um_usuario_update"_s, [this](const Params &p) {
        return ServiceResult::ofText(
            xmlTable(u"usuarios"_s, FullUserAttributes,
                     m_store.select(u"usuarios"_s, u"\"id\" = ?"_s, {intParam(p, u"id"_s)})));
    });
    m_handlers.insert(u"get_tabela_usuarios_por_usuario"_s, [this](const Params &p) {
        return ServiceResult::ofText(
            xmlTable(u"usuarios"_s, LoginUserAttributes,
                     m_store.select(u"usuarios"_s, u"\"nome\" = ?"_s, {p.value(u"usuario"_s)})));
    });
    m_handlers.insert(u"get_tabela_usuarios_por_email"_s, [this](const Params &p) {
        return ServiceResult::ofText(
            xmlTable(u"usuarios"_s, FullUserAttributes,
                     m_store.select(u"usuarios"_s, u"lower(\"email\") = lower(?)"_s,
                                    {p.value(u"email"_s)})));
    });

    // The recovery mail is not sent anywhere: the request log records it.
    m_handlers.insert(u"send_recovery_email"_s, [this](const Params &p) {
        // Answers 1 when the name and the e-mail, in any case, belong to one user, else 0.
        const auto rows =
            m_store.select(u"usuarios"_s, u"\"nome\" = ? AND lower(\"email\") = lower(?)"_s,
                           {p.value(u"usuario"_s), p.value(u"email"_s)});
        return ServiceResult::ofInt(rows.isEmpty() ? 0 : 1);
    });

    // This operation takes the credentials as nome and senha, whereas get_tabela_centrais and
    // sync_central use nome_usuario and senha_usuario.
    m_handlers.insert(u"get_user_central_local"_s, [this](const Params &p) {
        const auto user = userIdFor(p.value(u"nome"_s), p.value(u"senha"_s));
        // Wrong credentials give an empty table rather than a fault.
        const auto rows =
            user ? m_store.select(u"users_centrals_locals"_s, u"\"user_id\" = ?"_s, {*user})
                 : QList<AccountStore::Row>{};
        return ServiceResult::ofText(
            xmlTable(u"users_centrals_locals"_s, columnNames(u"users_centrals_locals"_s), rows));
    });

    // The first parameter carries the logged-in user's id; the credentials must be that user's.
    m_handlers.insert(u"get_tabela_centrais"_s, [this](const Params &p) {
        const auto user = userIdFor(p.value(u"nome_usuario"_s), p.value(u"senha_usuario"_s));
        const int asked = intParam(p, u"user_central_local_id"_s);
        QList<AccountStore::Row> rows;
        // Rows are returned only when the credentials resolve to the same id as the one asked for;
        // otherwise the centrais table is empty. The rows are the centrals linked to that user.
        if (user && *user == asked)
            rows =
                m_store.select(u"centrais"_s,
                               u"\"id\" IN (SELECT \"central_id\" FROM \"users_centrals_locals\" "
                               u"WHERE \"user_id\" = ?)"_s,
                               {*user});
        return ServiceResult::ofText(xmlTable(u"centrais"_s, columnNames(u"centrais"_s), rows));
    });

    // Steps of a scene; a link key of 0 or less asks for every step of the scene.
    m_handlers.insert(u"get_tabela_cenas_cargas_blocos"_s, [this](const Params &p) {
        const int scene = intParam(p, u"cenas_id"_s);
        const int link = intParam(p, u"user_central_local"_s);
        // With a link key of 5, the answer holds the scene's steps whose ucl_id is 5, plus those
        // whose ucl_id is 0 or less.
        const auto rows =
            link <= 0
                ? m_store.select(u"cenas_cargas_blocos"_s, u"\"cenas_id\" = ?"_s, {scene})
                : m_store.select(u"cenas_cargas_blocos"_s,
                                 u"\"cenas_id\" = ? AND (\"ucl_id\" = ? OR \"ucl_id\" <= 0)"_s,
                                 {scene, link});
        return ServiceResult::ofText(
            xmlTable(u"cenas_cargas_blocos"_s, columnNames(u"cenas_cargas_blocos"_s), rows));
    });

    // A central may be changed only by a user it is linked to; anyone logged in may add one.
    m_handlers.insert(u"sync_central"_s, [this](const Params &p) {
        const auto user = userIdFor(p.value(u"nome_usuario"_s), p.value(u"senha_usuario"_s));
        // Bad credentials answer 0, the same value as a failed sync.
        if (!user)
            return ServiceResult::ofInt(0);
        const int opc = intParam(p, u"opc"_s);
        const int id = intParam(p, u"id"_s);
        if (opc == 2 || opc == 3) {
            const auto links =
                m_store.select(u"users_centrals_locals"_s,
                               u"\"user_id\" = ? AND \"central_id\" = ?"_s, {*user, id});
            if (links.isEmpty())
                return ServiceResult::ofInt(0);
        }
        // Centrals are synced with no parent checks.
        return ServiceResult::ofInt(syncRow(u"centrais"_s, p, {}));
    });

    m_handlers.insert(u"sync_user_client"_s, [this](const Params &p) {
        const int opc = intParam(p, u"opc"_s);
        // Only inserts are checked for a taken name; updates and deletes go straight to syncRow.
        if (opc == 1 &&
            !m_store.select(u"usuarios"_s, u"\"nome\" = ?"_s, {p.value(u"nome"_s)}).isEmpty())
            return ServiceResult::ofInt(0); // login names are unique
        return ServiceResult::ofInt(syncRow(u"usuarios"_s, p, {}));
    });

    m_handlers.insert(u"sync_user_client_update"_s, [this](const Params &p) {
        if (intParam(p, u"opc"_s) != 2)
            return ServiceResult::ofInt(0);
        // Copies the login value to nome and emailnovo to email, so syncRow's column lookup finds
        // them; the other parameters pass unchanged. An opc other than 2 has already answered 0
        // without changing anything.
        Params mapped = p;
        mapped.insert(u"nome"_s, p.value(u"login"_s));
        mapped.insert(u"email"_s, p.value(u"emailnovo"_s));
        return ServiceResult::ofInt(syncRow(u"usuarios"_s, mapped, {}));
    });

    m_handlers.insert(u"sync_user_lang"_s, [this](const Params &p) {
        const int id = intParam(p, u"id"_s);
        // Writes only def_lang, and answers the id when the store reports the update done, else 0.
        const bool ok =
            m_store.update(u"usuarios"_s, id, {{u"def_lang"_s, intParam(p, u"def_lang"_s)}});
        return ServiceResult::ofInt(ok ? id : 0);
    });
}

ServiceResult AccountService::call(const SoapCall &call)
{
    // An operation missing from the service description is a fault that names it. One that is
    // described but has no handler here answers "not implemented".
    if (!::accountService().find(call.operation))
        return ServiceResult::fault(u"unknown operation %1"_s.arg(call.operation));
    const auto handler = m_handlers.constFind(call.operation);
    if (handler == m_handlers.constEnd())
        return ServiceResult::fault(u"not implemented"_s);
    try {
        // A BadParameter thrown by any handler, including inside syncRow, becomes a fault carrying
        // its message.
        return (*handler)(call.parameters);
    } catch (const BadParameter &bad) {
        return ServiceResult::fault(bad.message);
    }
}

void AccountService::addListOperation(const QString &op, const QString &table,
                                      const QString &filterColumn, const QString &param,
                                      const QStringList &hidden)
{
    // The attribute list is computed once, at registration, and captured by value, so the hidden
    // columns are dropped from every answer of this operation.
    QStringList attributes = columnNames(table);
    for (const QString &h : hidden)
        attributes.removeAll(h);
    m_handlers.insert(op, [this, table, filterColumn, param, attributes](const Params &p) {
        // The filter value is read with intParam, so a non-integer value is a fault and a missing
        // one filters on 0.
        const auto rows =
            filterColumn.isEmpty()
                ? m_store.select(table)
                : m_store.select(table, u"\"%1\" = ?"_s.arg(filterColumn), {intParam(p, param)});
        return ServiceResult::ofText(xmlTable(table, attributes, rows));
    });
}

void AccountService::addSyncOperation(const QString &table)
{
    const Entity &e = entity(table);
    // The parent check is written as "column:table", the form syncRow parses.
    const QStringList parents{e.parentColumn + u':' + e.parentTable};
    m_handlers.insert(e.syncOperation, [this, table, parents](const Params &p) {
        return ServiceResult::ofInt(syncRow(table, p, parents));
    });
}

std::optional<int> AccountService::userIdFor(const QString &nome, const QString &senha) const
{
    // Several users may share a name; the first one whose password matches gives the id.
    for (const AccountStore::Row &row : m_store.select(u"usuarios"_s, u"\"nome\" = ?"_s, {nome})) {
        if (passwordMatches(row.value(u"senha"_s).toString(), senha))
            return row.value(u"id"_s).toInt();
    }
    return std::nullopt;
}

// Insert (opc 1), update (2) or delete (3) one row from the upload parameters. Answers the
// row's id, or 0 when the row or a parent row named in parentChecks ("column:table") is
// missing, or the operation code is unknown.
int AccountService::syncRow(const QString &table, const Params &params,
                            const QStringList &parentChecks)
{
    // The Entity for the table gives each column's name, parameter name and whether it is an
    // integer.
    const Entity &e = entity(table);
    const int opc = intParam(params, u"opc"_s);
    const int id = intParam(params, u"id"_s);
    AccountStore::Row values;
    // Only columns whose parameter is present go into the row, so an update changes just the
    // supplied columns. Integer columns are parsed with intParam.
    for (const Column &c : e.columns) {
        if (!params.contains(c.param))
            continue;
        if (c.isInt)
            values.insert(c.name, intParam(params, c.param));
        else
            values.insert(c.name, params.value(c.param));
    }
    const auto parentsExist = [&] {
        for (const QString &check : parentChecks) {
            // For "user_id:usuarios", checks that a usuarios row exists whose id equals the
            // user_id value being written.
            const QString column = check.section(u':', 0, 0);
            const QString parentTable = check.section(u':', 1, 1);
            if (!m_store.exists(parentTable, values.value(column).toInt()))
                return false;
        }
        return true;
    };
    switch (opc) {
    case 1:
        // An insert answers whatever the store's insert returns, but only after the parent checks
        // pass.
        return parentsExist() ? m_store.insert(table, values) : 0;
    case 2:
        // An update needs both the row itself and every named parent to exist.
        if (!m_store.exists(table, id) || !parentsExist())
            return 0;
        return m_store.update(table, id, values) ? id : 0;
    case 3:
        // Deletes skip the parent checks.
        return m_store.remove(table, id) ? id : 0;
    default:
        return 0;
    }
}

} // namespace cloudsim
