#pragma once

// The account service through which a record uploads itself (model/SyncService.h).
class SyncService;

// Base of every record. The sign of `id` is the record's state: 0 new (never uploaded),
// positive stored on the server, negative marked for deletion (the server id is the
// absolute value). Records are not copyable: tables and other records point at them.
class TIdObject
{
public:
    int id = 0;
    bool modificado = false;

    TIdObject() = default;
    virtual ~TIdObject();
    TIdObject(const TIdObject &) = delete;
    TIdObject &operator=(const TIdObject &) = delete;

    // The upload operation code for the record's state: 1 insert (id 0), 2 update
    // (id > 0), 3 delete (id < 0). The record is not changed: a deletion stays marked
    // (negative) until the service has confirmed it, so a refused or failed deletion is
    // offered again as a deletion.
    int synctype() const;
    // The id an upload sends: the server id, also for a record marked for deletion.
    int uploadId() const;

    // Uploads the record and returns the service's answer (0 = failure). The base
    // record has nothing to upload: it only clears `modificado` and returns 0. The
    // overrides are in RecordSync.cpp.
    virtual int sync(SyncService *rio);
};
