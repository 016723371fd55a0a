#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstddef>

class TCentral;
class TIdObject;

// The record classes the journal keeps, as the upload sweeps send them: a name per class,
// the class of its parent, and the fields an upload sends, read from and written into a
// record by name. The parent's id fields are not among them: a journal row names its
// parent by id or temporary id instead, and the link a central's rows are filed under is
// the central's own.
//
// Every function takes any record; a record of a class the journal does not keep (a
// central, a user, a link, a scene) answers an empty kind and no fields.
namespace journal {

// "camera", "device", "load", "iav", "iav_channel", "iav_ir", "keypad", "password",
// "keypad_key"; empty for a class the journal does not keep.
QString kindOf(const TIdObject &record);
// The parent record of a kept record (its central, device, IR blaster, channel or keypad).
TIdObject *parentOf(const TIdObject &record);
// The kind of a kind's parent ("central" for the rows of a central).
QString parentKindOf(const QString &kind);
// The record's uploaded fields by name.
QVariantMap fieldsOf(const TIdObject &record);
// A hash of the record's uploaded fields, cheap enough to take at every capture: equal
// fingerprints mean (almost surely) equal fields.
std::size_t fingerprintOf(const TIdObject &record);
// Writes the fields a journal row holds into a record of its kind; names the record does
// not have are left out.
void applyFields(TIdObject &record, const QVariantMap &fields);
// The fields that tell one row of a kind from its siblings under the same parent: a
// device by its address and type, a load by its channel, an IR code by its key, a camera
// by its MAC, and so on. Two rows under one parent with equal values are the same thing.
QStringList identityOf(const QString &kind);
// The record's name as a page shows it (empty for a class without one).
QString nameOf(const TIdObject &record);
// The central a kept record is under, or null.
const TCentral *centralOf(const TIdObject &record);
// The MAC of the central a kept record is under (empty when it is under none).
QString centralMacOf(const TIdObject &record);

} // namespace journal
