#include "model/journal/JournalKinds.h"

#include "model/EstruturaDeDados.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace journal {

namespace {

// One uploaded field of a record class, read and written by name.
template <class R>
struct Field
{
    QString name;
    QVariant (*get)(const R &);
    void (*set)(R &, const QVariant &);
    // Mixes the field's value into seed, without making a QVariant of it.
    std::size_t (*hash)(const R &, std::size_t seed);
};

template <class T>
T valueAs(const QVariant &value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value.toString();
    else if constexpr (std::is_same_v<T, bool>)
        return value.toBool();
    else
        return value.toInt();
}

template <class R, auto member>
Field<R> field(const char *name)
{
    return {QString::fromLatin1(name), [](const R &r) { return QVariant::fromValue(r.*member); },
            [](R &r, const QVariant &v) {
                r.*member = valueAs<std::remove_cvref_t<decltype(r.*member)>>(v);
            },
            [](const R &r, std::size_t seed) { return qHashMulti(seed, r.*member); }};
}

// A camera's network settings sit in a part of their own.
template <auto member>
Field<TCameraJSONRecognized> net(const char *name)
{
    return {QString::fromLatin1(name),
            [](const TCameraJSONRecognized &r) {
                return QVariant::fromValue(r.NetWorkNetCommon.*member);
            },
            [](TCameraJSONRecognized &r, const QVariant &v) {
                r.NetWorkNetCommon.*member =
                    valueAs<std::remove_cvref_t<decltype(r.NetWorkNetCommon.*member)>>(v);
            },
            [](const TCameraJSONRecognized &r, std::size_t seed) {
                return qHashMulti(seed, r.NetWorkNetCommon.*member);
            }};
}

template <class R>
struct Kind;

template <>
struct Kind<TCameraJSONRecognized>
{
    using R = TCameraJSONRecognized;
    static constexpr auto name = "camera";
    static TIdObject *parentOf(const R &r) { return r.CentralPai; }
    static QString label(const R &r) { return r.NomeApresentacao; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f{
            field<R, &R::NomeApresentacao>("NomeApresentacao"),
            field<R, &R::IconesID>("IconesID"),
            field<R, &R::TipoCamera>("TipoCamera"),
            field<R, &R::URL>("URL"),
            field<R, &R::User>("User"),
            field<R, &R::Password>("Password"),
            field<R, &R::Ret>("Ret"),
            field<R, &R::SessionID>("SessionID"),
            field<R, &R::Name>("Name"),
            field<R, &R::Channel>("Channel"),
            net<&TCameraJSONNetWorkNetCommon::HostIP>("HostIP"),
            net<&TCameraJSONNetWorkNetCommon::mac>("mac"),
            net<&TCameraJSONNetWorkNetCommon::TCPPort>("TCPPort"),
            net<&TCameraJSONNetWorkNetCommon::UDPPort>("UDPPort"),
            net<&TCameraJSONNetWorkNetCommon::HttpPort>("HttpPort"),
            net<&TCameraJSONNetWorkNetCommon::Submask>("Submask"),
            net<&TCameraJSONNetWorkNetCommon::GateWay>("GateWay"),
            net<&TCameraJSONNetWorkNetCommon::HostName>("HostName"),
            net<&TCameraJSONNetWorkNetCommon::MaxBps>("MaxBps"),
            net<&TCameraJSONNetWorkNetCommon::MonMode>("MonMode"),
            net<&TCameraJSONNetWorkNetCommon::SSLPort>("SSLPort"),
            net<&TCameraJSONNetWorkNetCommon::TCPMaxConn>("TCPMaxConn"),
            net<&TCameraJSONNetWorkNetCommon::TransferPlan>("TransferPlan"),
            net<&TCameraJSONNetWorkNetCommon::UseHSDownLoad>("UseHSDownLoad"),
        };
        return f;
    }
};

template <>
struct Kind<TDispositivos>
{
    using R = TDispositivos;
    static constexpr auto name = "device";
    static TIdObject *parentOf(const R &r) { return r.central_pai; }
    static QString label(const R &r) { return r.nome; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f{
            field<R, &R::icones_id>("icones_id"),
            field<R, &R::nome>("nome"),
            field<R, &R::tipo>("tipo"),
            field<R, &R::versao>("versao"),
            field<R, &R::mac>("mac"),
            field<R, &R::reconhecido>("reconhecido"),
            field<R, &R::monitoramento>("monitoramento"),
            field<R, &R::animado>("animado"),
        };
        return f;
    }
};

template <>
struct Kind<Tkeypad>
{
    using R = Tkeypad;
    static constexpr auto name = "keypad";
    static TIdObject *parentOf(const R &r) { return r.central_pai; }
    static QString label(const R &r) { return r.nome; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f{
            field<R, &R::icones_id>("icones_id"),
            field<R, &R::nome>("nome"),
            field<R, &R::mac>("mac"),
            field<R, &R::tipo>("tipo"),
            field<R, &R::entradas>("entradas"),
            field<R, &R::versao>("versao"),
        };
        return f;
    }
};

template <>
struct Kind<TCargas>
{
    using R = TCargas;
    static constexpr auto name = "load";
    static TIdObject *parentOf(const R &r) { return r.dispositivo_pai; }
    static QString label(const R &r) { return r.nome; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f{
            field<R, &R::ambientes_id>("ambientes_id"),
            field<R, &R::icones_id>("icones_id"),
            field<R, &R::mac>("mac"),
            field<R, &R::canal>("canal"),
            field<R, &R::tipo>("tipo"),
            field<R, &R::nome>("nome"),
            field<R, &R::status>("status"),
            field<R, &R::propriedades>("propriedades"),
            field<R, &R::editavel>("editavel"),
            field<R, &R::animado>("animado"),
            field<R, &R::set_acionamento>("set_acionamento"),
            field<R, &R::set_monitoramento>("set_monitoramento"),
            field<R, &R::set_status>("set_status"),
            field<R, &R::offset>("offset"),
            field<R, &R::range>("range"),
            field<R, &R::tipo_equipamento_mvx>("tipo_equipamento_mvx"),
            field<R, &R::dimming_speed>("dimming_speed"),
        };
        return f;
    }
};

template <>
struct Kind<Tiavs>
{
    using R = Tiavs;
    static constexpr auto name = "iav";
    static TIdObject *parentOf(const R &r) { return r.central_pai; }
    static QString label(const R &r) { return r.nome; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f{
            field<R, &R::mac>("mac"),
            field<R, &R::modelo>("modelo"),
            field<R, &R::nome>("nome"),
        };
        return f;
    }
};

template <>
struct Kind<Tiavscanais>
{
    using R = Tiavscanais;
    static constexpr auto name = "iav_channel";
    static TIdObject *parentOf(const R &r) { return r.iav_pai; }
    static QString label(const R &r) { return r.nome; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f{
            field<R, &R::icones_id>("icones_id"),
            field<R, &R::nome>("nome"),
            field<R, &R::numero>("numero"),
            field<R, &R::quantidade>("quantidade"),
        };
        return f;
    }
};

template <>
struct Kind<Tiavsirs>
{
    using R = Tiavsirs;
    static constexpr auto name = "iav_ir";
    static TIdObject *parentOf(const R &r) { return r.iav_canal; }
    static QString label(const R &r) { return r.nome; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f{
            field<R, &R::icones_id>("icones_id"),
            field<R, &R::nome>("nome"),
            field<R, &R::codigo>("codigo"),
            field<R, &R::learning>("learning"),
            field<R, &R::key>("key"),
        };
        return f;
    }
};

template <>
struct Kind<Tsenhakey>
{
    using R = Tsenhakey;
    static constexpr auto name = "password";
    static TIdObject *parentOf(const R &r) { return r.keypad_pai; }
    static QString label(const R &r) { return r.usuario; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f{
            field<R, &R::funcao>("funcao"), field<R, &R::tamanho>("tamanho"),
            field<R, &R::senha>("senha"),   field<R, &R::usuario>("usuario"),
            field<R, &R::ordem>("ordem"),
        };
        return f;
    }
};

template <>
struct Kind<Tkeypadkey>
{
    using R = Tkeypadkey;
    static constexpr auto name = "keypad_key";
    static TIdObject *parentOf(const R &r) { return r.keypad_pai; }
    static QString label(const R &) { return {}; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f{
            field<R, &R::key>("key"),
            field<R, &R::tipo>("tipo"),
            field<R, &R::funcao>("funcao"),
            field<R, &R::subfuncao>("subfuncao"),
        };
        return f;
    }
};

// Calls f with the record as its own class and that class's Kind; false for a class the
// journal does not keep. A keypad is a device too, so it is tried first.
template <class F>
bool visit(const TIdObject &record, F &&f)
{
    auto as = [&]<class R>(std::type_identity<R>) {
        if (auto *r = dynamic_cast<const R *>(&record)) {
            f(*r, Kind<R>{});
            return true;
        }
        return false;
    };
    return as(std::type_identity<Tkeypad>{}) || as(std::type_identity<TDispositivos>{}) ||
           as(std::type_identity<TCargas>{}) || as(std::type_identity<TCameraJSONRecognized>{}) ||
           as(std::type_identity<Tiavs>{}) || as(std::type_identity<Tiavscanais>{}) ||
           as(std::type_identity<Tiavsirs>{}) || as(std::type_identity<Tsenhakey>{}) ||
           as(std::type_identity<Tkeypadkey>{});
}

} // namespace

QString kindOf(const TIdObject &record)
{
    QString kind;
    visit(record, [&](const auto &, auto k) { kind = QLatin1String(decltype(k)::name); });
    return kind;
}

TIdObject *parentOf(const TIdObject &record)
{
    TIdObject *parent = nullptr;
    visit(record, [&](const auto &r, auto k) { parent = decltype(k)::parentOf(r); });
    return parent;
}

QString parentKindOf(const QString &kind)
{
    if (kind == u"load"_s)
        return u"device"_s;
    if (kind == u"iav_channel"_s)
        return u"iav"_s;
    if (kind == u"iav_ir"_s)
        return u"iav_channel"_s;
    if (kind == u"password"_s || kind == u"keypad_key"_s)
        return u"keypad"_s;
    return u"central"_s;
}

QVariantMap fieldsOf(const TIdObject &record)
{
    QVariantMap fields;
    visit(record, [&](const auto &r, auto k) {
        for (const auto &f : decltype(k)::fields())
            fields.insert(f.name, f.get(r));
    });
    return fields;
}

std::size_t fingerprintOf(const TIdObject &record)
{
    std::size_t seed = 0;
    visit(record, [&](const auto &r, auto k) {
        for (const auto &f : decltype(k)::fields())
            seed = f.hash(r, seed);
    });
    return seed;
}

void applyFields(TIdObject &record, const QVariantMap &fields)
{
    visit(record, [&](const auto &r, auto k) {
        auto &writable = const_cast<std::remove_cvref_t<decltype(r)> &>(r);
        for (const auto &f : decltype(k)::fields()) {
            const auto value = fields.find(f.name);
            if (value != fields.end())
                f.set(writable, *value);
        }
    });
}

QStringList identityOf(const QString &kind)
{
    if (kind == u"camera"_s || kind == u"iav"_s)
        return {u"mac"_s};
    if (kind == u"device"_s || kind == u"keypad"_s)
        return {u"mac"_s, u"tipo"_s};
    if (kind == u"load"_s)
        return {u"canal"_s};
    if (kind == u"iav_channel"_s)
        return {u"numero"_s};
    if (kind == u"iav_ir"_s || kind == u"keypad_key"_s)
        return {u"key"_s};
    if (kind == u"password"_s)
        return {u"ordem"_s};
    return {};
}

QString nameOf(const TIdObject &record)
{
    QString name;
    visit(record, [&](const auto &r, auto k) { name = decltype(k)::label(r); });
    return name;
}

const TCentral *centralOf(const TIdObject &record)
{
    for (const TIdObject *at = &record; at; at = parentOf(*at)) {
        if (auto *central = dynamic_cast<const TCentral *>(at))
            return central;
    }
    return nullptr;
}

QString centralMacOf(const TIdObject &record)
{
    const TCentral *central = centralOf(record);
    return central ? central->mac : QString();
}

} // namespace journal
