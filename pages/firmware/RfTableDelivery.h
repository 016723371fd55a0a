#pragma once

class FirmwareUpdateWorkflow;
class LanCentralLink;
class Pacer;
class TMainKivo;

// Makes the LAN link deliver a waiting RF table when its central connects: the table as
// one raw buffer, "EXITCONFIG", a pause of 3 s on the connection's thread (connectionPacer
// must be usable there), then the central's mark is cleared on the main thread.
void installRfTableDelivery(LanCentralLink &link, TMainKivo &kivo, FirmwareUpdateWorkflow &workflow,
                            Pacer &connectionPacer);
