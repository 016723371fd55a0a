#pragma once

#include "lan/CameraProtocol.h"

#include <QObject>

class TCameraJSONRecognized;

// What the cameras page and kivoctl ask of the IP cameras on the LAN, and the cameras'
// answers. One implementation over UDP serves the program and kivoctl; tests may put a
// recorder in its place.
class CameraLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Broadcasts the search request, which every camera answers (cameraAnswered).
    // Answers the datagram's length (20), or 0 when it could not be sent.
    virtual int DoSendReconhecerCamera() = 0;
    // Broadcasts the change request that gives the camera named by its MAC the network
    // settings of aCamera. Answers the datagram's length, or that length negated when it
    // could not be sent; 0 when an address of aCamera is not dotted IPv4 (nothing sent).
    virtual int DoSendModificarCamera(const TCameraJSONRecognized &aCamera) = 0;

signals:
    // One camera answered the search; on the main thread.
    void cameraAnswered(const CameraAnswer &answer);
};
