#pragma once

// A record class's fields described as data, once, for every format that carries them:
// the service's XML rows, the arguments of the record's upload operation, the local
// backup file and the kivoctl JSON. The readers, the upload, the backup and the JSON
// are built from the description instead of each listing the fields again.
//
// Each format keeps its own names and order, since the service and the stored backup
// files fix them: a field names its slot in every format that carries it, with its
// position there. The list order of the description is the kivoctl JSON order.

#include <QString>

#include <array>
#include <cstddef>

// Where a field stands in one format.
struct FieldSlot
{
    const char *name = nullptr; // nullptr: the format names the field as the member
    int at = -1;                // position among the format's fields; -1: not carried

    constexpr FieldSlot() = default;
    constexpr FieldSlot(int at) : at(at) {}
    constexpr FieldSlot(const char *name, int at) : name(name), at(at) {}
    constexpr bool carried() const { return at >= 0; }
};

template <class R>
struct RecordField
{
    const char *name; // the member's name
    int R::*integer = nullptr;
    QString R::*text = nullptr;
    bool R::*flag = nullptr;
    FieldSlot xml;    // attribute of the service's XML rows
    FieldSlot upload; // argument of the record's upload operation
    FieldSlot backup; // member of the local backup file

    constexpr RecordField(const char *name, int R::*member, FieldSlot xml = {},
                          FieldSlot upload = {}, FieldSlot backup = {})
        : name(name), integer(member), xml(xml), upload(upload), backup(backup)
    {}
    constexpr RecordField(const char *name, QString R::*member, FieldSlot xml = {},
                          FieldSlot upload = {}, FieldSlot backup = {})
        : name(name), text(member), xml(xml), upload(upload), backup(backup)
    {}
    constexpr RecordField(const char *name, bool R::*member, FieldSlot xml = {},
                          FieldSlot upload = {}, FieldSlot backup = {})
        : name(name), flag(member), xml(xml), upload(upload), backup(backup)
    {}

    // The field's name in one format.
    constexpr const char *nameIn(FieldSlot RecordField::*format) const
    {
        const FieldSlot &slot = this->*format;
        return slot.name ? slot.name : name;
    }

    // Calls visit with the field's value in `record` (an int, a QString or a bool).
    template <class Visit>
    void visit(const R &record, Visit &&visit) const
    {
        if (integer)
            visit(record.*integer);
        else if (text)
            visit(record.*text);
        else
            visit(record.*flag);
    }
};

// Specialised for each described class (model/RecordDescriptions.h) with
// `static constexpr RecordField<R> fields[]`; a class that uploads itself through it also
// has `operation` (the upload operation's name) and `opcAt` (where the operation code
// stands among the arguments).
template <class R>
struct RecordDescription;

namespace recordfields_detail {

template <class R>
constexpr std::size_t countIn(FieldSlot RecordField<R>::*format)
{
    std::size_t n = 0;
    for (const RecordField<R> &field : RecordDescription<R>::fields) {
        if ((field.*format).carried())
            ++n;
    }
    return n;
}

// Indexes into `fields` in one format's order; -1 where the format holds something that
// is not a field (at `gap`, when given). A description whose positions do not number the
// format's fields from 0 without a hole or a repeat does not compile.
template <class R, FieldSlot RecordField<R>::*Format, int Gap>
constexpr auto order()
{
    constexpr std::size_t n = countIn<R>(Format) + (Gap >= 0 ? 1 : 0);
    std::array<int, n> out{};
    for (int &i : out)
        i = -2;
    if constexpr (Gap >= 0)
        out.at(std::size_t(Gap)) = -1;
    const auto &fields = RecordDescription<R>::fields;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const FieldSlot &slot = fields[i].*Format;
        if (!slot.carried())
            continue;
        if (std::size_t(slot.at) >= n || out[std::size_t(slot.at)] != -2)
            throw "two fields at one position, or a position past the end";
        out[std::size_t(slot.at)] = int(i);
    }
    for (int i : out) {
        if (i == -2)
            throw "a position that no field takes";
    }
    return out;
}

} // namespace recordfields_detail

// The fields of the service's XML rows in reading order.
template <class R>
inline constexpr auto xmlOrder = recordfields_detail::order<R, &RecordField<R>::xml, -1>();

// The upload arguments in the operation's order; -1 is the operation code.
template <class R>
inline constexpr auto uploadOrder =
    recordfields_detail::order<R, &RecordField<R>::upload, RecordDescription<R>::opcAt>();

// The members of the backup file in the file's order.
template <class R>
inline constexpr auto backupOrder = recordfields_detail::order<R, &RecordField<R>::backup, -1>();

// Calls visit(name, value) for every field of `record` in the description's order.
template <class R, class Visit>
void forEachField(const R &record, Visit &&visit)
{
    for (const RecordField<R> &field : RecordDescription<R>::fields)
        field.visit(record, [&](const auto &value) { visit(field.name, value); });
}

// Calls visit(name, value) for every field of `record` that the backup keeps, in the
// file's order and under the file's names.
template <class R, class Visit>
void forEachBackupField(const R &record, Visit &&visit)
{
    for (int i : backupOrder<R>) {
        const RecordField<R> &field = RecordDescription<R>::fields[i];
        field.visit(record, [&](const auto &value) {
            visit(field.nameIn(&RecordField<R>::backup), value);
        });
    }
}
