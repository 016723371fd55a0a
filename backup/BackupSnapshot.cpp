#include "backup/BackupSnapshot.h"

#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"

#include <QLocale>

namespace {

// A copy that shares no data with the record, so the writer thread and the main thread
// never touch the same text.
QString own(const QString &text)
{
    return QString(text.constData(), text.size());
}

BackupLoad loadOf(const TCargas &c)
{
    return {c.id,
            c.dispositivos_id,
            c.ambientes_id,
            c.icones_id,
            c.mac,
            c.canal,
            c.tipo,
            c.set_acionamento,
            c.set_monitoramento,
            c.set_status,
            c.offset,
            c.tipo_equipamento_mvx,
            c.range,
            c.dimming_speed};
}

BackupDevice deviceOf(const TDispositivos &d)
{
    BackupDevice out{d.id,   d.user_central_local_id, d.icones_id, own(d.nome),
                     d.tipo, own(d.versao),           d.mac,       {}};
    for (const TCargas *load : d.lcargas)
        out.lcargas.push_back(loadOf(*load));
    return out;
}

BackupKeypad keypadOf(const Tkeypad &k)
{
    BackupKeypad out{k.id,       k.user_central_local_id, k.icones_id, own(k.nome), k.mac, k.tipo,
                     k.entradas, own(k.versao),           {}};
    for (const Tkeypadkey *key : k.lkeypadkeys)
        out.lkeypadkeys.push_back(
            {key->id, key->keypad_id, key->key, key->tipo, key->funcao, key->subfuncao});
    return out;
}

BackupCentral centralOf(const TCentral &c)
{
    BackupCentral out{c.id,    c.icones_id, own(c.mac), own(c.nome), own(c.versao_firmware),
                      c.ordem, {},          {}};
    for (const TDispositivos *device : c.ldispositivos)
        out.ldispositivos.push_back(deviceOf(*device));
    for (const Tkeypad *keypad : c.lkeypads)
        out.lkeypads.push_back(keypadOf(*keypad));
    return out;
}

BackupScene sceneOf(const Tcenas &s)
{
    BackupScene out{s.id,        s.key,       s.user_central_local_id,
                    s.icones_id, own(s.nome), s.agendamento,
                    s.minuto,    s.hora,      s.dia,
                    s.semana,    s.mes,       s.user_id,
                    {}};
    for (const Tcenascargasblocos *step : s.lcenascargasblocos)
        out.lcenascargasblocos.push_back({step->id, step->cenas_id, step->carga_ou_canal_id,
                                          step->blocos_id, step->valor, step->subvalor, step->ordem,
                                          step->user_central_local_id});
    return out;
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
    for (const TCentral *central : db.lcentrais)
        s.lcentrais.push_back(centralOf(*central));
    for (const Tcenas *scene : db.lcenastemp)
        s.lcenastemp.push_back(sceneOf(*scene));
    for (const Tusercentrallocal *link : db.lusercentrallocals)
        s.lusercentrallocals.push_back({link->id, link->user_id, link->central_id, link->local_id});
    return s;
}

QChar systemDateSeparator()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return c;
    }
    return u'/';
}
