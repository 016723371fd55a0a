/*
 * Drives FirmwareReceiver with hand-built line and end datagrams and checks the replies it sends
 * back under the SimulatorOptions settings for acknowledgement, refused line and output directory.
 * transfer() feeds every line in order, then the end datagram, and turns each reply into a short
 * tag, so a whole exchange compares as one string list. The second test reads back the written
 * image and the events passed to the callback.
 */
#include "tools/centralsim/FirmwareReceiver.h"
#include "tools/centralsim/SimulatorOptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The two lines differ only in their last hex pair; the cases below expect kGood to be accepted
// and kBad to be flagged as corrupt.
const QByteArray kGood = "S1050000AABB95";
const QByteArray kBad = "S1050000AABB96";

QByteArray lineDatagram(int n, const QByteArray &text)
{
    QByteArray d("\x0F\x00\x02", 3);
    d.append(char(n & 0xFF)).append(char(n >> 8)).append(text).append(char(0xFF));
    return d;
}

QByteArray endDatagram(int n)
{
    QByteArray d("\x0F\x00\x03", 3);
    return d.append(char(n & 0xFF)).append(char(n >> 8)).append(char(0xFF));
}

// Sends the lines and the end; answers every reply as "A<r>" or "V<c>".
QStringList transfer(FirmwareReceiver &receiver, const QList<QByteArray> &lines)
{
    QStringList replies;
    // A reply starting with 0x0F counts as a line answer, tagged "A" with its fourth byte; any
    // other reply is tagged "V" with its third byte.
    auto note = [&](const std::optional<QByteArray> &r) {
        if (r)
            replies << QString(QChar(r->at(0) == 0x0F ? u'A' : u'V')) +
                           QString::number(r->at(r->at(0) == 0x0F ? 3 : 2));
    };
    for (int i = 0; i < lines.size(); ++i)
        note(receiver.handle(lineDatagram(i, lines.at(i))));
    note(receiver.handle(endDatagram(int(lines.size()))));
    return replies;
}

TEST(FirmwareReceiver, AnswersAsScriptedAndChecksEveryLine)
{
    struct Case
    {
        const char *name;
        QString versao;
        std::optional<int> ack;
        int refuse;
        QList<QByteArray> lines;
        QStringList replies;
    };
    const Case cases[] = {
        {"acknowledged", u"V1.54"_s, 0, -1, {kGood, kGood}, {u"A0"_s, u"A0"_s, u"V0"_s}},
        {"paced", u"V1.53"_s, 0, -1, {kGood, kGood}, {u"V0"_s}},
        {"corrupt line", u"V2.00"_s, 0, -1, {kGood, kBad}, {u"A0"_s, u"A1"_s, u"V1"_s}},
        {"refused line",
         u"V1.60"_s,
         0,
         1,
         {kGood, kGood, kGood},
         {u"A0"_s, u"A1"_s, u"A1"_s, u"V1"_s}},
        {"corrupt in paced mode", u"V0.99"_s, 0, -1, {kBad}, {u"V1"_s}},
        {"silent", u"V1.54"_s, std::nullopt, -1, {kGood}, {}},
    };
    for (const Case &c : cases) {
        SimulatorOptions options;
        options.firmwareAck = c.ack;
        options.firmwareRefuseLine = c.refuse;
        FirmwareReceiver receiver(options, FirmwareReceiver::acknowledgesLines(c.versao),
                                  u"001A2B3C4D5E"_s,
                                  [](const char *, const nlohmann::ordered_json &) {});
        EXPECT_EQ(transfer(receiver, c.lines), c.replies) << c.name;
    }
}

TEST(FirmwareReceiver, WritesTheReassembledImage)
{
    QTemporaryDir dir;
    SimulatorOptions options;
    options.firmwareOut = dir.path();
    QStringList events;
    FirmwareReceiver receiver(options, true, u"001A2B3C4D5E"_s,
                              [&](const char *event, const nlohmann::ordered_json &fields) {
                                  events << QString::fromLatin1(event) +
                                                QString::fromStdString(
                                                    fields.value("complete", false) ? " complete"
                                                                                    : "");
                              });
    // The image is written under the given name with a .srec suffix, each line ending in a line
    // feed, and exactly one event, marked complete, reaches the callback.
    transfer(receiver, {kGood, "S9030000FC"});
    QFile image(dir.filePath(u"001A2B3C4D5E.srec"_s));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    EXPECT_EQ(image.readAll(), kGood + "\nS9030000FC\n");
    EXPECT_EQ(events, QStringList{u"firmware_image complete"_s});
}

} // namespace
