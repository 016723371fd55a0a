#pragma once

#include "tools/camerasim/CameraSimOptions.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The camera's side of the wire: the requests it recognises and the answer it sends.
namespace CameraWire {

enum class Kind { Unknown, Search, Change };

// A search (code 1530) or change request (code 1532) by its header; Unknown otherwise.
Kind kindOf(const QByteArray &datagram);

// The 436-byte answer to a search: header, compact JSON text padded with NUL bytes, and a
// line feed and a NUL at the end; or the malformed variant asked for.
QByteArray answer(const SimulatedCameraConfig &camera, Malformed malformed = Malformed::None);

// The JSON text of an answer (what answer() puts after the header).
QString answerText(const SimulatedCameraConfig &camera);

// A change request as cameras take it: the header with its size field 318, then
// "{ " fourteen members in their fixed order " }" and a line feed. The MAC it names, and
// the settings it gives, or nothing with the reason in why.
struct Change
{
    QString mac;
    CameraSettings settings;
};
std::optional<Change> readChange(const QByteArray &datagram, QString *why);

// "0x0101A8C0" <-> 192.168.1.1.
QString hexAddress(const QHostAddress &address);
std::optional<QHostAddress> fromHexAddress(const QString &hex);

} // namespace CameraWire
