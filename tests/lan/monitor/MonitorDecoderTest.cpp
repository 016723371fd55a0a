#include "lan/monitor/MonitorDecoder.h"
#include "tests/lan/monitor/MonitorCases.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace MonitorCases;

// One datagram or message of every kind, and cut or junk variants: kind and fields.
TEST(MonitorDecoder, DecodesEveryKind)
{
    QSet<QString> seen;
    for (const Case &c : cases()) {
        const MonitorDecoding decoding = MonitorDecoder::decode(entryOf(c, c.bytes));
        EXPECT_EQ(decoding.summary().toStdString(), c.summary.toStdString()) << c.what;
        seen.insert(decoding.kind);
    }
    for (const QString &kind : MonitorDecoder::kinds())
        EXPECT_TRUE(seen.contains(kind)) << "no case of " << kind.toStdString();
}

// Every prefix of every case, and random bytes, under every link, transport and
// direction: a decoding of a known kind, never a crash.
TEST(MonitorDecoder, AnyBytesGiveAKnownKind)
{
    const QStringList &kinds = MonitorDecoder::kinds();
    QList<QByteArray> inputs;
    for (const Case &c : cases()) {
        for (qsizetype n = 0; n <= c.bytes.size(); ++n)
            inputs << c.bytes.left(n);
    }
    QRandomGenerator random(35);
    for (int i = 0; i < 500; ++i) {
        QByteArray bytes(random.bounded(0, 1000), '\0');
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        inputs << bytes;
    }
    for (const QByteArray &bytes : inputs) {
        for (const auto link : {Central, Camera})
            for (const auto transport : {Udp, Tcp})
                for (const auto direction : {In, Out}) {
                    const Case c{"", link, transport, direction, {}, {}};
                    const MonitorDecoding decoding = MonitorDecoder::decode(entryOf(c, bytes));
                    ASSERT_TRUE(kinds.contains(decoding.kind)) << decoding.kind.toStdString();
                }
    }
}
