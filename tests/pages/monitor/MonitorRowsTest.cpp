/*
 * Checks the packet monitor against a small fixed sample of traffic between two centrals.
 * MonitorRows keeps the newest entries up to its capacity and filters them. On each append it
 * reports how many shown rows left and came, and whether the known centrals changed.
 * MonitorTableModel queues batches and applies them in applyPending within a time budget unless
 * paused, signalling the view. MonitorText renders an entry's hex dump and its detail text.
 */
#include "pages/monitor/MonitorRows.h"
#include "pages/monitor/MonitorTableModel.h"
#include "pages/monitor/MonitorText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 Sala = 0x0A000014;    // 10.0.0.20
constexpr quint32 Cozinha = 0x0A000015; // 10.0.0.21

// A 43-byte answer, zero apart from the bytes set below, with the name from offset 8 and "V1.5" at
// offset 34; the detail test finds the name decoded and its 0x20 line showing 00 00 before "V1.5".
QByteArray discoveryAnswer(const QByteArray &name)
{
    QByteArray b(43, '\0');
    b[0] = char(0x6F);
    b[7] = char(1);
    b.replace(8, name.size(), name);
    b.replace(34, 4, "V1.5");
    return b;
}

// A received discovery answer of central `peer`, or a command sent to it.
MonitorEntry entry(quint64 number, MonitorDirection direction, quint32 peer,
                   const QByteArray &bytes)
{
    MonitorEntry e;
    e.number = number;
    e.timeUs = 1'700'000'000'123'456;
    e.direction = direction;
    e.local = {0x7F000001, 50000};
    e.peer = {peer, 8760};
    e.centralMac = peer == Sala ? u"00:00:00:00:00:01"_s : u"00:00:00:00:00:02"_s;
    e.centralName = peer == Sala ? u"Sala"_s : u"Cozinha"_s;
    e.bytes = bytes;
    return e;
}

// Sala answers (1), gets a command (2); Cozinha answers (3), gets a command (4).
std::vector<MonitorEntry> traffic()
{
    return {entry(1, MonitorDirection::Received, Sala, discoveryAnswer("Sala")),
            entry(2, MonitorDirection::Sent, Sala, "LIGA RELE 3"),
            entry(3, MonitorDirection::Received, Cozinha, discoveryAnswer("Cozinha")),
            entry(4, MonitorDirection::Sent, Cozinha, "DESLIGA RELE 1")};
}

// Numbers of the rows passing the filter, in the order they are shown.
std::vector<quint64> shownNumbers(const MonitorRows &rows)
{
    std::vector<quint64> numbers;
    for (int i = 0; i < rows.shownCount(); ++i)
        numbers.push_back(rows.shown(i).entry.number);
    return numbers;
}

} // namespace

// Each filter goes on both before and after the rows arrive and must give the same rows; text
// matching ignores case and covers the summary, the central's name and the peer's address.
TEST(MonitorRowsTest, FiltersByCentralKindDirectionAndText)
{
    struct Case
    {
        const char *name;
        MonitorFilter filter;
        std::vector<quint64> shown;
    };
    const Case cases[] = {
        {"nothing", {}, {1, 2, 3, 4}},
        {"central", {.centralMac = u"00:00:00:00:00:02"_s}, {3, 4}},
        {"kind", {.kind = u"discovery-answer"_s}, {1, 3}},
        {"direction", {.direction = MonitorDirection::Sent}, {2, 4}},
        {"central and direction",
         {.centralMac = u"00:00:00:00:00:01"_s, .direction = MonitorDirection::Sent},
         {2}},
        {"text of the summary, any case", {.text = u"rele"_s}, {2, 4}},
        {"text of the central's name", {.text = u"cozinha"_s}, {3, 4}},
        {"text of the peer's address", {.text = u"10.0.0.20"_s}, {1, 2}},
        {"no match", {.kind = u"firmware-line"_s}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the rows come and after: both ways give the same rows.
        MonitorRows before(10);
        before.setFilter(c.filter);
        before.append(traffic());
        EXPECT_EQ(shownNumbers(before), c.shown);
        MonitorRows after(10);
        after.append(traffic());
        after.setFilter(c.filter);
        EXPECT_EQ(shownNumbers(after), c.shown);
    }
}

TEST(MonitorRowsTest, KeepsTheNewestRowsAndSaysWhatLeftAndCame)
{
    MonitorRows rows(3);
    // Capacity 3, showing only sent entries.
    rows.setFilter({.direction = MonitorDirection::Sent});
    std::vector<MonitorEntry> first = traffic();
    first.resize(2);
    MonitorRows::Change change = rows.append(first);
    // Of entries 1 and 2 only 2 is sent, so one row is shown, and Sala is a new central.
    EXPECT_EQ(change.addedShown, 1);
    EXPECT_EQ(change.removedShown, 0);
    EXPECT_TRUE(change.centralsChanged);

    // The second batch overlaps the first (a snapshot and a subscription's first batch
    // do) and pushes entries 1 and 2 out: 2 was shown and leaves, 4 comes.
    std::vector<MonitorEntry> second = traffic();
    second.push_back(entry(5, MonitorDirection::Received, Cozinha, "?"));
    change = rows.append(second);
    // Only the newest three entries, 3, 4 and 5, remain; of them only 4 is sent, and 2 has left.
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(change.removedShown, 1);
    EXPECT_EQ(change.addedShown, 1);
    EXPECT_EQ(shownNumbers(rows), std::vector<quint64>{4});
    EXPECT_EQ(rows.centrals().value(u"00:00:00:00:00:02"_s), u"Cozinha"_s);

    // A batch larger than the capacity: what it drops itself was never shown.
    std::vector<MonitorEntry> flood;
    for (quint64 n = 6; n <= 12; ++n)
        flood.push_back(entry(n, MonitorDirection::Sent, Sala, "X"));
    // Seven entries into capacity 3: 10 to 12 stay, 6 to 9 drop inside the batch and count
    // nowhere, and 4 leaves, giving one removed and three added.
    change = rows.append(flood);
    EXPECT_EQ(change.removedShown, 1);
    EXPECT_EQ(change.addedShown, 3);
    EXPECT_EQ(shownNumbers(rows), (std::vector<quint64>{10, 11, 12}));
}

TEST(MonitorTableModelTest, AddsQueuedRowsUnlessPausedAndTellsTheView)
{
    // Capacity 3, with counters on the model's insert, remove and centrals signals.
    MonitorTableModel model(3);
    int inserted = 0;
    int centrals = 0;
    std::vector<std::pair<int, int>> removed;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &MonitorTableModel::centralsChanged, [&] { ++centrals; });
    QObject::connect(
        &model, &QAbstractItemModel::rowsRemoved,
        [&](const QModelIndex &, int first, int last) { removed.emplace_back(first, last); });

    model.setPaused(true);
    model.queue(traffic());
    model.queue({entry(5, MonitorDirection::Sent, Sala, "Y")});
    // Paused, applyPending changes nothing and returns false.
    EXPECT_FALSE(model.applyPending(std::chrono::seconds(1)));
    EXPECT_EQ(model.rowCount(), 0);
    // Paused, the queue keeps only as many as the table holds.
    EXPECT_EQ(model.pending(), 3u);

    model.setPaused(false);
    // Unpaused, the three newest queued entries, 3, 4 and 5, arrive in one insert, and both
    // centrals in one centrals signal.
    EXPECT_TRUE(model.applyPending(std::chrono::seconds(1)));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, MonitorTableModel::Number).data().toString(), u"3"_s);
    EXPECT_EQ(model.index(0, MonitorTableModel::Kind).data().toString(), u"discovery-answer"_s);
    EXPECT_EQ(model.index(2, MonitorTableModel::Peer).data().toString(), u"10.0.0.20:8760"_s);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(centrals, 1);

    model.queue({entry(6, MonitorDirection::Sent, Sala, "Z")});
    model.applyPending(std::chrono::seconds(1));
    // A fourth row pushes the oldest out as a removal of row 0, and entry 6 becomes the last row.
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(model.index(2, MonitorTableModel::Number).data().toString(), u"6"_s);

    // clear drops both the rows and anything still queued.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.pending(), 0u);
}

TEST(MonitorTextTest, HexDumpShowsOffsetsBytesAndCharacters)
{
    const QByteArray bytes = QByteArray("Sala 1\x00\x7F", 8) + QByteArray(10, 'A');
    // Sixteen bytes a line: a four-digit hex offset, two groups of eight split by an extra blank,
    // then the bytes as text with unprintable ones as dots; the short last line is padded so its
    // text column lines up, and no bytes give an empty string.
    EXPECT_EQ(MonitorText::hexDump(bytes),
              u"0000  53 61 6c 61 20 31 00 7f  41 41 41 41 41 41 41 41  Sala 1..AAAAAAAA\n"
              u"0010  41 41                                             AA"_s);
    EXPECT_EQ(MonitorText::hexDump({}), QString());
}

TEST(MonitorTextTest, DetailHasTheEndpointsTheDecodedFieldsAndTheBytes)
{
    const QString detail =
        MonitorText::detail(entry(7, MonitorDirection::Received, Sala, discoveryAnswer("Sala")));
    // A received entry reads from peer to local, its decoded fields follow as indented "name =
    // value" lines, and the hex dump is included.
    EXPECT_TRUE(detail.startsWith(u"#7  "_s)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(u"10.0.0.20:8760 -> 127.0.0.1:50000"_s)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(u"discovery-answer"_s));
    EXPECT_TRUE(detail.contains(u"\n  name = Sala\n"_s)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(u"0020  00 00 56 31 2e 35"_s)) << detail.toStdString();
}

TEST(MonitorTableModelTest, TellsTheViewOnceForAllTheSlicesOfOneTurn)
{
    // 600 entries, below the capacity of 1000, applied in one call: however the model slices the
    // work, the view hears of one insert.
    MonitorTableModel model(1000);
    int inserted = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    std::vector<MonitorEntry> entries;
    for (quint64 n = 1; n <= 600; ++n)
        entries.push_back(entry(n, MonitorDirection::Sent, Sala, "X"));
    model.queue(std::move(entries));
    model.applyPending(std::chrono::seconds(10));
    EXPECT_EQ(model.rowCount(), 600);
    EXPECT_EQ(inserted, 1);
}
