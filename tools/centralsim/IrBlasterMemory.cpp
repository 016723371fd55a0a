/*
 * Holds one simulated central's IR code memory. addData() collects the chunks of the code being
 * written. store() picks the result to answer and files the code under its blaster address and
 * key, and code() reads it back. Pending chunks stay after a store until a new chunk 0 arrives.
 */
#include "tools/centralsim/IrBlasterMemory.h"

#include <QStringList>

namespace {

// The central's answer to a code that arrived broken.
constexpr int PacketError = 6;

// Little-endian words as four uppercase hex digits after a leading "0000": bytes 34 12 CD AB give
// "0000 1234 ABCD". An odd last byte is dropped.
QString codeText(const QByteArray &bytes)
{
    QStringList words{QStringLiteral("0000")};
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const int word = quint8(bytes.at(i)) | quint8(bytes.at(i + 1)) << 8;
        words.append(QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper());
    }
    return words.join(u' ');
}

} // namespace

IrBlasterMemory::IrBlasterMemory(int defaultResult, const QList<IrStoreScriptEntry> &script)
    : m_defaultResult(defaultResult)
{
    // Each entry adds its result times times, so key 5, result 3, times 2 gives [3, 3]; times of 0
    // or less adds nothing.
    for (const IrStoreScriptEntry &entry : script) {
        for (int i = 0; i < entry.times; ++i)
            m_script[entry.key].append(entry.result);
    }
}

void IrBlasterMemory::addData(const QByteArray &datagram)
{
    const int chunk = quint8(datagram.at(3));
    if (chunk == 0) {
        m_pending.clear();
        m_spoiled = false;
        m_nextChunk = 0;
    }
    // The expected chunk follows the one just received, so after 0 and then 2 the next expected is
    // 3 and the code stays spoiled.
    if (chunk != m_nextChunk)
        m_spoiled = true;
    m_nextChunk = chunk + 1;
    m_pending.append(datagram.mid(4));
}

IrBlasterMemory::StoreOutcome IrBlasterMemory::store(int address, int key)
{
    StoreOutcome outcome;
    QList<int> &next = m_script[key];
    // A scripted result is used even for a spoiled code. Without one, a spoiled code gets the
    // packet error and any other code the default.
    if (!next.isEmpty())
        outcome.result = next.takeFirst();
    else if (m_spoiled)
        outcome.result = PacketError;
    else
        outcome.result = m_defaultResult;
    // Only results 0 and 1 store anything, and only a code with data that arrived in order.
    if ((outcome.result == 0 || outcome.result == 1) && !m_spoiled && !m_pending.isEmpty()) {
        outcome.code = codeText(m_pending);
        m_codes.insert({address, key}, outcome.code);
    }
    return outcome;
}

std::optional<QString> IrBlasterMemory::code(int address, int key) const
{
    const auto it = m_codes.constFind({address, key});
    if (it == m_codes.cend())
        return std::nullopt;
    return *it;
}
