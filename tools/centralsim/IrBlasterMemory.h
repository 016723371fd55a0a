#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A scripted store result: the first `times` store commands for `key` (any blaster) are
// answered with `result`; entries for the same key follow one another.
struct IrStoreScriptEntry
{
    int key = 0;
    int result = 1;
    int times = 1;
};

// What a simulated central keeps of IR codes: the data datagrams of the code being
// written, the codes stored per blaster address and key, and the store results to answer.
class IrBlasterMemory
{
public:
    IrBlasterMemory(int defaultResult, const QList<IrStoreScriptEntry> &script);

    // One data datagram: 09 00 08, chunk number, data bytes. Chunk 0 starts a new code; a
    // chunk out of order spoils the code being written.
    void addData(const QByteArray &datagram);

    struct StoreOutcome
    {
        int result = 1;
        QString code; // what was stored; empty when nothing was
    };
    // The store command for (address, key): its scripted or default result, and on 0 or 1
    // the code written so far (if any) is stored there. A spoiled code is a packet error.
    StoreOutcome store(int address, int key);

    // The code stored under (address, key), as text: the plain layout's first word "0000"
    // (which is not sent) and then every word received.
    std::optional<QString> code(int address, int key) const;

private:
    int m_defaultResult;
    QHash<int, QList<int>> m_script; // per key, the results of its next attempts
    QByteArray m_pending;
    int m_nextChunk = 0;
    bool m_spoiled = false;
    QHash<QPair<int, int>, QString> m_codes;
};
