/*
 * Describes each record class the journal keeps through a Kind trait: its name, how to reach its
 * parent, its label and its list of Field accessors. visit() casts a TIdObject to the first kept
 * class it matches and hands the record, with that class's Kind, to a generic lambda. Each public
 * function here is one such visit, or a walk up parentOf links. Field lists are built once, as
 * function-local statics, so every call after the first reuses them in the same order.
 */
#include "model/journal/JournalKinds.h"

#include "model/EstruturaDeDados.h"
#include "model/RecordDescriptions.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace journal {

namespace {

// Converts a QVariant to the type of the member being written: QString and bool get their own
// conversions, and every other type is read through toInt().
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

// One uploaded field of a record class, read and written by name: a described member,
// or accessors for a part the descriptions do not reach (the camera's network settings).
template <class R>
struct Field
{
    QString name;
    // When member is null, getter, setter and hasher must all be set, because get, set and hash
    // call them without checking.
    const RecordField<R> *member = nullptr;
    QVariant (*getter)(const R &) = nullptr;
    void (*setter)(R &, const QVariant &) = nullptr;
    std::size_t (*hasher)(const R &, std::size_t seed) = nullptr;

    QVariant get(const R &r) const
    {
        if (!member)
            return getter(r);
        QVariant out;
        // visit() calls the lambda with the member's value in its own type, so the QVariant keeps
        // that type.
        member->visit(r, [&](const auto &v) { out = QVariant::fromValue(v); });
        return out;
    }
    void set(R &r, const QVariant &v) const
    {
        // The described member's pointers are tried in order: integer, then text, and otherwise
        // flag, which is assumed set when the other two are null.
        if (!member)
            setter(r, v);
        else if (member->integer)
            r.*member->integer = valueAs<int>(v);
        else if (member->text)
            r.*member->text = valueAs<QString>(v);
        else
            r.*member->flag = valueAs<bool>(v);
    }
    // Mixes the field's value into seed, without making a QVariant of it.
    std::size_t hash(const R &r, std::size_t seed) const
    {
        if (!member)
            return hasher(r, seed);
        // Each field folds into the running seed, so the result depends on the order in which
        // fields are hashed.
        member->visit(r, [&](const auto &v) { seed = qHashMulti(seed, v); });
        return seed;
    }
};

// Builds an accessor Field for a member the descriptions do not cover; the captureless lambdas
// convert to the plain function pointers, and the null member selects that path in get, set and
// hash.
template <class R, auto member>
Field<R> field(const char *name)
{
    return {QString::fromLatin1(name), nullptr,
            [](const R &r) { return QVariant::fromValue(r.*member); },
            [](R &r, const QVariant &v) {
                // The target type is the member's own type with const and reference removed, e.g.
                // QString for a QString member.
                r.*member = valueAs<std::remove_cvref_t<decltype(r.*member)>>(v);
            },
            [](const R &r, std::size_t seed) { return qHashMulti(seed, r.*member); }};
}

// The journal keeps what a record uploads apart from its id and its parent's id, which
// the replay takes from the parent it finds; under the members' names.
template <class R>
std::vector<Field<R>> uploadedFields(int R::*parentLink)
{
    std::vector<Field<R>> out;
    // Negative entries in uploadOrder are skipped; the others index the class's description, so
    // the result keeps the upload order.
    for (int i : uploadOrder<R>) {
        if (i < 0)
            continue;
        const RecordField<R> &f = RecordDescription<R>::fields[i];
        // Member pointers are compared, so only the id and the given parent link drop out; a text
        // or flag field has a null integer and never matches.
        if (f.integer == &TIdObject::id || f.integer == parentLink)
            continue;
        // The Field points at the description's entry instead of copying it.
        out.push_back({QString::fromLatin1(f.name), &f});
    }
    return out;
}

// A camera's network settings sit in a part of their own.
template <auto member>
Field<TCameraJSONRecognized> net(const char *name)
{
    // Same as field(), but each accessor goes through the camera's NetWorkNetCommon part.
    return {QString::fromLatin1(name), nullptr,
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

// Only the specializations below are defined, so visit() can only hand out these classes.
template <class R>
struct Kind;

template <>
struct Kind<TCameraJSONRecognized>
{
    using R = TCameraJSONRecognized;
    // These names must match the strings tested in parentKindOf and identityOf.
    static constexpr auto name = "camera";
    static TIdObject *parentOf(const R &r) { return r.CentralPai; }
    static QString label(const R &r) { return r.NomeApresentacao; }
    static const std::vector<Field<R>> &fields()
    {
        // The camera's list is written out by hand; its order fixes the order of fingerprint
        // hashing.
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
        // For devices, keypads and IR blasters, user_central_local_id is the parent link left out
        // of the uploaded fields.
        static const std::vector<Field<R>> f = uploadedFields<R>(&R::user_central_local_id);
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
        static const std::vector<Field<R>> f = uploadedFields<R>(&R::user_central_local_id);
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
        static const std::vector<Field<R>> f = uploadedFields<R>(&R::dispositivos_id);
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
        static const std::vector<Field<R>> f = uploadedFields<R>(&R::user_central_local_id);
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
        static const std::vector<Field<R>> f = uploadedFields<R>(&R::iavs_id);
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
        static const std::vector<Field<R>> f = uploadedFields<R>(&R::iavs_canais_id);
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
        static const std::vector<Field<R>> f = uploadedFields<R>(&R::keypad_id);
        return f;
    }
};

template <>
struct Kind<Tkeypadkey>
{
    using R = Tkeypadkey;
    static constexpr auto name = "keypad_key";
    static TIdObject *parentOf(const R &r) { return r.keypad_pai; }
    // A keypad key has no name of its own, so nameOf gives an empty string.
    static QString label(const R &) { return {}; }
    static const std::vector<Field<R>> &fields()
    {
        static const std::vector<Field<R>> f = uploadedFields<R>(&R::keypad_id);
        return f;
    }
};

// Calls f with the record as its own class and that class's Kind; false for a class the
// journal does not keep. A keypad is a device too, so it is tried first.
template <class F>
bool visit(const TIdObject &record, F &&f)
{
    // Returns true only when the cast succeeds, so the short-circuiting chain below calls f at
    // most once: for the first class that matches.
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
    // kind stays empty when visit finds no kept class.
    visit(record, [&](const auto &, auto k) { kind = QLatin1String(decltype(k)::name); });
    return kind;
}

TIdObject *parentOf(const TIdObject &record)
{
    TIdObject *parent = nullptr;
    // Stays null for a record of a class that is not kept.
    visit(record, [&](const auto &r, auto k) { parent = decltype(k)::parentOf(r); });
    return parent;
}

// Any kind not listed, including camera, device, keypad, iav and an empty kind, falls through to
// "central".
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
    // Fields are inserted by name; a record of a class that is not kept gives an empty map.
    visit(record, [&](const auto &r, auto k) {
        for (const auto &f : decltype(k)::fields())
            fields.insert(f.name, f.get(r));
    });
    return fields;
}

std::size_t fingerprintOf(const TIdObject &record)
{
    // Starts from 0, so a record of a class that is not kept fingerprints as 0; fields are mixed
    // in in list order.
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
        // visit hands out a const reference, but the record was passed in non-const, so writing
        // through the cast reaches the caller's object.
        auto &writable = const_cast<std::remove_cvref_t<decltype(r)> &>(r);
        for (const auto &f : decltype(k)::fields()) {
            // Names missing from the map leave their members unchanged; names in the map that are
            // not among the kind's fields are ignored.
            const auto value = fields.find(f.name);
            if (value != fields.end())
                f.set(writable, *value);
        }
    });
}

QStringList identityOf(const QString &kind)
{
    // A kind not listed, "central" among them, gets an empty list.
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
    // The walk starts at the record itself, so a central passed in returns itself; parentOf of a
    // class that is not kept gives null, which ends the loop with nullptr.
    for (const TIdObject *at = &record; at; at = parentOf(*at)) {
        if (auto *central = dynamic_cast<const TCentral *>(at))
            return central;
    }
    return nullptr;
}

QString centralMacOf(const TIdObject &record)
{
    const TCentral *central = centralOf(record);
    // No central gives an empty QString, not a null pointer dereference.
    return central ? central->mac : QString();
}

} // namespace journal
