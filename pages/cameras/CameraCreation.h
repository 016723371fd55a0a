#pragma once

#include <QString>

class CameraLink;
class TBancoDados;
class TCameraJSONRecognized;
class TCentral;
struct CameraAnswer;

// Building a camera record from a camera's answer, and moving a camera to a new address.

// Appends a new camera of the central made from the answer: new and modified, filed under
// the central's link of the account (under none, -1, when it has none), with the catalogue's
// camera icon (7 without a catalogue row), login "admin", channel 1, the stream on port
// 554 and its stream address built. Nothing when a live camera of that MAC, in any letter
// case, is already there.
TCameraJSONRecognized *createCamera(TBancoDados &db, TCentral &central, const CameraAnswer &answer);

// Whether ip is an address the change request can carry: four numbers 0..255 with dots.
bool isDottedIpv4(const QString &ip);

// Sends the change request that gives the camera the address ip. On success the record
// keeps the new address, its stream address is built again and it is marked for upload;
// when ip is not a dotted IPv4 address or the request could not be sent, the record keeps
// its old address and false is answered.
bool changeCameraAddress(CameraLink &link, TCameraJSONRecognized &camera, const QString &ip);
