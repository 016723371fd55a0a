/*
 * Tests ThreadedLocalBackup, which snapshots the account when start is called, writes the file on
 * another thread and hands the BackupResult to a callback on the main thread. A FixedClock makes
 * the file name predictable. The outcome arrives through the event loop, so the tests spin it with
 * waitFor instead of blocking. The second test also checks that destroying the backup while a
 * write may still be running neither crashes nor delivers a late outcome.
 */
#include "backup/ThreadedLocalBackup.h"
#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"
#include "tests/support/FixedClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kTime(QDate(2024, 5, 17), QTime(14, 3, 59));
const FixedClock kClock(kTime);

bool waitFor(const std::function<bool()> &done)
{
    // A ten-second ceiling keeps a lost outcome from hanging the test.
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Checked once more after the deadline, so an outcome arriving on the last pass still counts.
    return done();
}

} // namespace

// The writer thread works from the copy taken at the start: the main thread renames and
// adds records at once, and the file still holds the account as it was. The outcome
// arrives on the main thread.
TEST(ThreadedLocalBackup, WritesTheSnapshotWhileTheMainThreadGoesOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TBancoDados db;
    LoginSession login;
    login.Nome_Usuario = u"ana"_s;
    TCentral *central = db.addCentral();
    central->nome = u"Casa"_s;
    // Fifty devices give the writer enough to do that the changes below probably overlap the
    // write.
    for (int i = 0; i < 50; ++i)
        db.addDevice(central)->nome = u"Device %1"_s.arg(i);

    ThreadedLocalBackup backup(kClock, dir.path());
    std::optional<BackupResult> outcome;
    QThread *doneOn = nullptr;
    backup.start(db, login, [&](const BackupResult &r) {
        outcome = r;
        doneOn = QThread::currentThread();
    });
    // These edits start as soon as start returns; none of them may reach the file.
    central->nome = u"Renamed"_s;
    for (TDispositivos *device : central->ldispositivos)
        device->nome.append(u" changed"_s);
    db.addDevice(central);

    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    // The callback ran on the test's own thread, not on the writer's.
    EXPECT_EQ(doneOn, QThread::currentThread());
    ASSERT_TRUE(outcome->written) << outcome->error.toStdString();
    EXPECT_EQ(outcome->path, dir.filePath(u"ana2024-05-17-14.03.59.celoraonesettings"_s));
    QFile file(outcome->path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto doc = nlohmann::json::parse(file.readAll().toStdString());
    EXPECT_EQ(doc["boxes"][0]["name"], "Casa");
    // Still 50: the device added after start is absent and each name lacks the appended text.
    EXPECT_EQ(doc["boxes"][0]["devices"].size(), 50u);
    EXPECT_EQ(doc["boxes"][0]["devices"][49]["name"], "Device 49");
}

TEST(ThreadedLocalBackup, ReportsAFailedWriteAndOutlivesNoWriter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TBancoDados db;
    LoginSession login;

    std::optional<BackupResult> outcome;
    {
        // The path passes through a regular file, so every write from this object fails.
        ThreadedLocalBackup backup(kClock, dir.filePath(u"file/backups"_s));
        backup.start(db, login, [&](const BackupResult &r) { outcome = r; });
        ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
        EXPECT_FALSE(outcome->written);
        EXPECT_FALSE(outcome->error.isEmpty());

        // Destroyed while a write may still run: it waits, and the outcome is dropped.
        outcome.reset();
        // The object is destroyed at the closing brace right after this start; its destructor
        // waits for the write and drops the outcome.
        backup.start(db, login, [&](const BackupResult &r) { outcome = r; });
    }
    // Any queued callback would run here, so the empty optional shows the outcome was dropped.
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome.has_value());
}
