/*
 * Copies the account database and the login into a BackupSnapshot made of fresh strings. recordOf
 * turns one record into named text members through forEachBackupField. tableOf does so for a whole
 * list and lets a callback attach child tables, which centralsOf and scenesOf use to nest devices
 * with loads, keypads with keys and scenes with steps. takeBackupSnapshot fills in the login
 * fields, then the three tables.
 */
#include "backup/BackupSnapshot.h"

#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"
#include "model/RecordDescriptions.h"

#include <QLocale>

namespace {

// A copy that shares no data with the record, so the writer thread and the main thread
// never touch the same text.
QString own(const QString &text)
{
    // Building from the characters allocates a new buffer instead of sharing the reference-counted
    // one that a plain copy would share.
    return QString(text.constData(), text.size());
}

std::string text(int value)
{
    return std::to_string(value);
}

std::string text(bool value)
{
    // A bool becomes "0" or "1".
    return std::to_string(int(value));
}

// UTF-8 bytes of their own: nothing is shared with the record.
std::string text(const QString &value)
{
    return value.toStdString();
}

template <class R>
BackupRow recordOf(const R &record)
{
    BackupRow out;
    // The generic lambda picks the text overload that matches each field's type.
    forEachBackupField(record, [&](const char *name, const auto &value) {
        out.members.emplace_back(name, text(value));
    });
    return out;
}

// The records of `table` as the backup keeps them, each completed by `children`.
template <class R, class Children>
std::vector<BackupRow> tableOf(const TMyList<R> &table, Children children)
{
    std::vector<BackupRow> out;
    for (const R *record : table) {
        out.push_back(recordOf(*record));
        // children gets the row just appended, so it can add that row's child tables; the
        // reference is used before the next push_back.
        children(*record, out.back());
    }
    return out;
}

template <class R>
std::vector<BackupRow> tableOf(const TMyList<R> &table)
{
    // A callback that does nothing, for tables without nested lists.
    return tableOf(table, [](const R &, BackupRow &) {});
}

// Monitoring channels and keypad passwords are not kept.
std::vector<BackupRow> centralsOf(const TabelaCentral &centrais)
{
    return tableOf(centrais, [](const TCentral &central, BackupRow &out) {
        out.tables.emplace_back(
            "devices",
            tableOf(central.ldispositivos, [](const TDispositivos &device, BackupRow &d) {
                d.tables.emplace_back("loads", tableOf(device.lcargas));
            }));
        out.tables.emplace_back(
            "keypads", tableOf(central.lkeypads, [](const Tkeypad &keypad, BackupRow &k) {
                k.tables.emplace_back("keypad_keys", tableOf(keypad.lkeypadkeys));
            }));
    });
}

std::vector<BackupRow> scenesOf(const TabelaCenas &cenas)
{
    return tableOf(cenas, [](const Tcenas &scene, BackupRow &out) {
        out.tables.emplace_back("scenarios_loads", tableOf(scene.lcenascargasblocos));
    });
}

} // namespace

BackupSnapshot takeBackupSnapshot(const TBancoDados &db, const LoginSession &login,
                                  const QDateTime &savedAt, QChar dateSeparator)
{
    BackupSnapshot s;
    s.savedAt = savedAt;
    s.dateSeparator = dateSeparator;
    s.user = own(login.Nome_Usuario);
    s.password = own(login.Senha_Usuario);
    // Id_Usuario is only the fallback. With a current user, its id and profile fields replace it;
    // without one, email and the address fields stay empty and client and def_lang stay 0.
    s.id = login.Id_Usuario;
    if (const Tusuario *u = login.current_usuario) {
        s.id = u->id;
        s.email = own(u->email);
        s.bairro = own(u->bairro);
        s.logradouro = own(u->logradouro);
        s.pais = own(u->pais);
        s.client = u->client;
        s.def_lang = u->def_lang;
    }
    s.lcentrais = centralsOf(db.lcentrais);
    s.lcenastemp = scenesOf(db.lcenastemp);
    s.lusercentrallocals = tableOf(db.lusercentrallocals);
    return s;
}

QChar systemDateSeparator()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        // Takes the first character that is not a letter, a space or a quote. "dd/MM/yyyy" gives
        // '/' and "d.M.yy" gives '.'; quotes are skipped because they enclose literal text in Qt
        // formats.
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return c;
    }
    return u'/';
}
