#include "model/journal/ChangeJournal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using State = JournalChange::State;

JournalChange newDevice()
{
    JournalChange c;
    c.kind = u"device"_s;
    c.parentKind = u"central"_s;
    c.parentId = 7;
    c.central = u"00:1A:2B:3C:4D:5E"_s;
    c.name = u"Plug sala"_s;
    c.opc = 1;
    c.fields = {{u"nome"_s, u"Plug sala"_s}, {u"mac"_s, 12}, {u"tipo"_s, 3}};
    return c;
}

JournalChange newLoadOf(qint64 deviceTemp)
{
    JournalChange c;
    c.kind = u"load"_s;
    c.parentKind = u"device"_s;
    c.parentTemp = deviceTemp;
    c.opc = 1;
    c.fields = {{u"canal"_s, 1}, {u"nome"_s, u"Luz"_s}};
    return c;
}

} // namespace

// What is written comes back after the file was closed and opened again, with a new
// record known by its temporary id, and the rows follow the upload's answers.
TEST(ChangeJournal, KeepsChangesAcrossReopeningAndFollowsTheirStates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"j.sqlite"_s);
    qint64 deviceRow = 0;
    {
        ChangeJournal journal;
        QString error;
        ASSERT_TRUE(journal.open(path, &error)) << error.toStdString();
        deviceRow = journal.write(newDevice());
        ASSERT_NE(deviceRow, 0);
        const qint64 loadRow = journal.write(newLoadOf(deviceRow));
        ASSERT_NE(loadRow, 0) << journal.lastError().toStdString();
        EXPECT_TRUE(journal.setState(deviceRow, State::Sent));
    }
    ChangeJournal journal;
    QString error;
    ASSERT_TRUE(journal.open(path, &error)) << error.toStdString();
    QList<JournalChange> pending = journal.pending();
    ASSERT_EQ(pending.size(), 2);
    JournalChange expected = newDevice();
    expected.row = deviceRow;
    expected.tempId = deviceRow;
    expected.state = State::Sent;
    EXPECT_EQ(pending[0], expected);
    EXPECT_EQ(pending[1].parentTemp, deviceRow);
    EXPECT_EQ(pending[1].fields.value(u"canal"_s).typeId(), QMetaType::Int);

    // The device's insert is answered with id 57: its load is filed under 57 from now on.
    EXPECT_TRUE(journal.setState(deviceRow, State::Confirmed));
    EXPECT_TRUE(journal.resolveTemp(u"device"_s, deviceRow, 57));
    pending = journal.pending();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].parentId, 57);
    EXPECT_EQ(pending[0].parentTemp, 0);

    // A change of the same record overwrites its row while the row is pending.
    pending[0].fields[u"nome"_s] = u"Luz sala"_s;
    EXPECT_EQ(journal.write(pending[0]), pending[0].row);
    EXPECT_EQ(journal.pending().value(0).fields.value(u"nome"_s), u"Luz sala"_s);

    EXPECT_TRUE(journal.removeConfirmed());
    EXPECT_EQ(journal.pending().size(), 1);
    EXPECT_TRUE(journal.discard());
    EXPECT_TRUE(journal.pending().isEmpty());
}

// A later change of a record whose insert is still unanswered names it by its temporary
// id; when the insert is confirmed it becomes an update of the new server id.
TEST(ChangeJournal, AConfirmedInsertTurnsTheRecordsLaterChangesIntoUpdates)
{
    QTemporaryDir dir;
    ChangeJournal journal;
    QString error;
    ASSERT_TRUE(journal.open(dir.filePath(u"j.sqlite"_s), &error));
    const qint64 insertRow = journal.write(newDevice());
    JournalChange rename = newDevice();
    rename.tempId = insertRow;
    rename.opc = 1;
    rename.fields[u"nome"_s] = u"Plug quarto"_s;
    const qint64 renameRow = journal.write(rename);
    ASSERT_NE(renameRow, 0);

    journal.setState(insertRow, State::Confirmed);
    journal.resolveTemp(u"device"_s, insertRow, 57);
    const QList<JournalChange> pending = journal.pending();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].row, renameRow);
    EXPECT_EQ(pending[0].recordId, 57);
    EXPECT_EQ(pending[0].tempId, 0);
    EXPECT_EQ(pending[0].opc, 2);
}

TEST(ChangeJournal, AFileThatCannotBeOpenedIsReported)
{
    QTemporaryDir dir;
    ChangeJournal journal;
    QString error;
    EXPECT_FALSE(journal.open(dir.path(), &error)); // a folder, not a file
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(journal.write(newDevice()), 0);
}

TEST(ChangeJournal, TheFileIsPerAccountAndServer)
{
    const QString a = ChangeJournal::fileName(u"demo"_s, u"http://127.0.0.1:8780/"_s);
    EXPECT_TRUE(a.endsWith(u".sqlite"_s));
    EXPECT_NE(a, ChangeJournal::fileName(u"demo"_s, u"http://127.0.0.1:8781/"_s));
    EXPECT_NE(a, ChangeJournal::fileName(u"demo/x"_s, u"http://127.0.0.1:8780/"_s));
    EXPECT_FALSE(ChangeJournal::fileName(u"../x"_s, u"s"_s).contains(u'/'));
}
