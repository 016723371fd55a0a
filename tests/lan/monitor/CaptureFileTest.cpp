/*
 * Checks that CaptureFile::write turns MonitorEntry records into a pcapng file. sample() builds
 * five entries: a UDP exchange and one TCP connection carrying traffic both ways. readPcapng walks
 * the written blocks and collects each packet's time, frame bytes and comment options, which the
 * tests compare with the entries. A second test hands the same file to tshark when it is
 * installed, and a third checks the permission bits of a new file and of a replaced one. The
 * helpers read pcapng fields little-endian and the network headers inside frames big-endian.
 */
#include "lan/monitor/CaptureFile.h"

#include "lan/LanFraming.h"
#include "tests/support/SanitizerBuild.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// These serve as the program's and a central's IPv4 addresses in the entries, and Central is also
// entry()'s default peer.
constexpr quint32 Program = 0x0A573C01, Central = 0x0A573C0A;

// Each transport gets fixed ports: TCP pairs the program's 8762 with the peer's 51000, and UDP
// pairs the program's 40001 with the peer's 8760.
MonitorEntry entry(MonitorDirection direction, MonitorTransport transport, QByteArray bytes,
                   qint64 timeUs, quint32 peer = Central)
{
    MonitorEntry e;
    e.direction = direction;
    e.transport = transport;
    e.timeUs = timeUs;
    const bool tcp = transport == MonitorTransport::Tcp;
    e.local = {Program, quint16(tcp ? 8762 : 40001)};
    e.peer = {peer, quint16(tcp ? 51000 : 8760)};
    e.bytes = std::move(bytes);
    return e;
}

// The times rise by one microsecond so that frame order can be checked. The three TCP entries go
// sent, received, sent on one connection, which lets the test check sequence numbers in both
// directions.
std::vector<MonitorEntry> sample()
{
    using D = MonitorDirection;
    using T = MonitorTransport;
    // The MAC and name set below should come back as a second comment on this packet and as its
    // frame's source MAC.
    MonitorEntry named = entry(D::Received, T::Udp, "REGISTER MVX OK", 1'700'000'000'000'002);
    named.centralMac = u"00-1A-2B-3C-4D-5E"_s;
    named.centralName = u"Sala"_s;
    return {
        entry(D::Sent, T::Udp, QByteArray::fromHex("0B00FF"), 1'700'000'000'000'001,
              MonitorBroadcast),
        named,
        entry(D::Sent, T::Tcp, LanFraming::tcpText(u"IDCENTRAL: ID%1"_s), 1'700'000'000'000'003),
        entry(D::Received, T::Tcp, "OK\n", 1'700'000'000'000'004),
        entry(D::Sent, T::Tcp, LanFraming::tcpText(u"EXITCONFIG"_s), 1'700'000'000'000'005),
    };
}

// One enhanced packet block as read back: its timestamp, its frame bytes and every comment option
// it carries.
struct Packet
{
    qint64 timeUs = 0;
    QByteArray frame;
    QStringList comments;
};

// pcapng fields are read little-endian, and readPcapng checks the section's byte-order magic to
// confirm that the file was written that way.
quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Reads the file block by block as any pcapng reader would, failing on what a reader
// would refuse.
QList<Packet> readPcapng(const QByteArray &file)
{
    QList<Packet> packets;
    qsizetype at = 0;
    bool sawSection = false, sawInterface = false;
    while (at < file.size()) {
        // A block opens with its type and total length, and that total also counts the 8-byte head
        // and the trailing 4-byte copy of the length. That is why the body starts at at + 8 and is
        // length - 12 long; a 32-byte block, for example, has a 20-byte body.
        const quint32 type = u32(file, at), length = u32(file, at + 4);
        EXPECT_EQ(length % 4, 0u);
        EXPECT_LE(at + length, file.size());
        // pcapng repeats the total length at the end of the block, so a mismatch here means the
        // block is malformed.
        EXPECT_EQ(u32(file, at + length - 4), length) << "trailing length of block at " << at;
        const QByteArray body = file.mid(at + 8, length - 12);
        // The section header block's body begins with the byte-order magic.
        if (type == 0x0A0D0D0A) {
            EXPECT_EQ(u32(body, 0), 0x1A2B3C4Du);
            sawSection = true;
        } else if (type == 1) {
            EXPECT_EQ(u16(body, 0), 1); // Ethernet
            sawInterface = true;
        } else if (type == 6) {
            Packet packet;
            packet.timeUs = (qint64(u32(body, 4)) << 32) | u32(body, 8);
            const quint32 captured = u32(body, 12);
            // A captured length equal to the original length means the writer cut no frame short.
            EXPECT_EQ(u32(body, 16), captured);
            packet.frame = body.mid(20, captured);
            // Frame data is padded to a multiple of 4 before the options begin; a 45-byte frame,
            // for example, puts the first option at 20 + 48 = 68.
            qsizetype option = 20 + ((captured + 3) / 4) * 4;
            // Each option is a 2-byte code, a 2-byte length and a value padded to 4 bytes. Code 0
            // ends the list, and every code-1 option is a comment, so one packet may carry
            // several.
            while (option + 4 <= body.size() && u16(body, option) != 0) {
                const quint16 size = u16(body, option + 2);
                if (u16(body, option) == 1)
                    packet.comments << QString::fromUtf8(body.mid(option + 4, size));
                option += 4 + ((size + 3) / 4) * 4;
            }
            packets << packet;
        }
        at += length;
    }
    EXPECT_TRUE(sawSection && sawInterface);
    return packets;
}

// The network headers inside a frame are big-endian, unlike the pcapng fields around them.
quint32 be32(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

} // namespace

// Every entry becomes a frame with its time and its decoding as comment; the frames carry
// the bytes behind Ethernet, IPv4 and UDP or TCP, and a connection's sequence numbers
// follow its bytes both ways.
TEST(CaptureFile, WritesPcapngFramesWithTheDecodingAsComment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"lan.pcapng"_s);
    QString error;
    const auto entries = sample();
    // The error text is printed only when the write fails.
    ASSERT_TRUE(CaptureFile::write(path, entries, u"kivoctl test"_s, &error))
        << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<Packet> packets = readPcapng(file.readAll());
    ASSERT_EQ(packets.size(), 5);

    EXPECT_EQ(packets[0].timeUs, 1'700'000'000'000'001);
    EXPECT_EQ(packets[0].comments, QStringList{u"discovery-request"_s});
    // The entry sent to MonitorBroadcast must go to the all-FF destination MAC.
    EXPECT_EQ(packets[0].frame.left(6), QByteArray(6, char(0xFF)));
    // 14 bytes of Ethernet, 20 of IPv4 without options and 8 of UDP, then the 3 payload bytes.
    EXPECT_EQ(packets[0].frame.size(), 14 + 20 + 8 + 3);
    EXPECT_EQ(packets[1].comments,
              (QStringList{u"register-mvx-answer: ok=yes, text=REGISTER MVX OK"_s,
                           u"central 00-1A-2B-3C-4D-5E Sala"_s}));
    // A central's frame comes from its own MAC.
    EXPECT_EQ(packets[1].frame.mid(6, 6), QByteArray::fromHex("001A2B3C4D5E"));
    // The %1 passes through unchanged, so the comment is the decoded text with no formatting
    // applied.
    EXPECT_EQ(packets[2].comments, QStringList{u"command: text=IDCENTRAL: ID%1"_s});
    EXPECT_EQ(packets[3].comments, QStringList{u"central-line: text=OK"_s});

    // Each frame must end with its entry's bytes, meaning the payload follows the headers
    // unaltered.
    for (int i = 0; i < packets.size(); ++i)
        EXPECT_TRUE(packets[i].frame.endsWith(entries[i].bytes)) << i;
    // Sequence and acknowledgement numbers of the three TCP frames.
    const auto seq = [&](int i) { return be32(packets[i].frame, 14 + 20 + 4); };
    const auto ack = [&](int i) { return be32(packets[i].frame, 14 + 20 + 8); };
    // Frames 2 and 4 are the program's two sends with nothing sent between them, so frame 4's
    // sequence number moves on by frame 2's payload length.
    EXPECT_EQ(seq(4), seq(2) + quint32(entries[2].bytes.size()));
    // Frame 3 carries the 3 bytes "OK\n", so the program's next acknowledgement must cover them.
    EXPECT_EQ(ack(4), seq(3) + 3);
    // The central's acknowledgement in frame 3 already counts frame 2's bytes, which is exactly
    // where frame 4 begins.
    EXPECT_EQ(ack(3), seq(4));
}

// A standard reader takes the file: every checksum good, no TCP trouble flagged, the
// comments read back.
TEST(CaptureFile, TsharkReadsIt)
{
    // Starting a process while the suite's other threads run breaks ThreadSanitizer's
    // view of every later test; the normal and address-checked builds run this one.
    if (kThreadSanitizer)
        GTEST_SKIP() << "starts tshark, which ThreadSanitizer does not allow";
    // The test is skipped rather than failed on machines without tshark.
    const QString tshark = QStandardPaths::findExecutable(u"tshark"_s);
    if (tshark.isEmpty())
        GTEST_SKIP() << "tshark is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"lan.pcapng"_s);
    ASSERT_TRUE(CaptureFile::write(path, sample(), u"kivoctl test"_s, nullptr));
    QProcess process;
    // The -o options turn on checksum validation for IP, UDP and TCP. -T fields with occurrence=f
    // prints one tab-separated line per packet, holding the first value of each requested field.
    process.start(tshark, {u"-n"_s,
                           u"-r"_s,
                           path,
                           u"-o"_s,
                           u"ip.check_checksum:TRUE"_s,
                           u"-o"_s,
                           u"udp.check_checksum:TRUE"_s,
                           u"-o"_s,
                           u"tcp.check_checksum:TRUE"_s,
                           u"-T"_s,
                           u"fields"_s,
                           u"-E"_s,
                           u"occurrence=f"_s,
                           u"-e"_s,
                           u"frame.comment"_s,
                           u"-e"_s,
                           u"ip.checksum.status"_s,
                           u"-e"_s,
                           u"udp.checksum.status"_s,
                           u"-e"_s,
                           u"tcp.checksum.status"_s,
                           u"-e"_s,
                           u"tcp.analysis.flags"_s});
    // The wait is limited to 60 seconds.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 5) << line.toStdString();
        EXPECT_FALSE(fields[0].isEmpty());
        EXPECT_EQ(fields[1], u"1"_s) << line.toStdString(); // 1: good
        // A UDP frame has only a udp status and a TCP frame only a tcp status, so the two joined
        // read "1" exactly when the one present is good.
        EXPECT_EQ(fields[2] + fields[3], u"1"_s) << line.toStdString();
        EXPECT_TRUE(fields[4].isEmpty()) << line.toStdString();
    }
    // The third line belongs to the first TCP command, and it shows that the comment survives
    // tshark with its % sign intact.
    EXPECT_EQ(lines[2].split(u'\t')[0], u"command: text=IDCENTRAL: ID%1"_s);
}

// The payloads hold the access interfaces' user codes: the file is its user's only, also
// when it replaces one that others could read.
TEST(CaptureFile, IsReadableByItsUserOnly)
{
    // Files are made with the usual modes (0644) unless made otherwise.
    const struct UsualUmask
    {
        // A umask of 022 makes files created without an explicit mode come out 0644. The
        // destructor restores the saved mask, so later tests see the mask they had before.
        mode_t saved = ::umask(022);
        ~UsualUmask() { ::umask(saved); }
    } usualUmask;
    QTemporaryDir dir;
    const QString fresh = dir.filePath(u"fresh.pcapng"_s);
    const QString replaced = dir.filePath(u"replaced.pcapng"_s);
    QFile old(replaced);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // The replaced file starts at 0644, so write must narrow the permissions of an existing file,
    // not only choose a mode when it creates one.
    ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::ReadOther));
    for (const QString &path : {fresh, replaced}) {
        ASSERT_TRUE(CaptureFile::write(path, sample(), u"kivoctl test"_s, nullptr));
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Masking with 07777 keeps the setuid, setgid and sticky bits along with the permission
        // bits, so exactly 0600 is required.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << path.toStdString();
    }
}
