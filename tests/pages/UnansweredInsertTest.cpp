#include "PagesFixture.h"

#include "cloud/CentralSweep.h"
#include "model/ProcessamentoDoXML.h"
#include "model/journal/JournalRecorder.h"

#include <QTemporaryDir>

#include <atomic>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The account service, except that the answer of the first call of `lostOperation` is
// lost after the service made the row, as on a time-out. Called from several threads by a
// sweep with several connections.
class LosingSync final : public SyncService
{
public:
    LosingSync(SyncService &inner, QString lostOperation)
        : m_inner(inner), m_lost(std::move(lostOperation))
    {}
    int call(const QString &operation, const QVariantList &args) override
    {
        const int answer = m_inner.call(operation, args);
        if (operation == m_lost && !m_done.exchange(true))
            throw std::runtime_error("time-out");
        return answer;
    }
    QString callText(const QString &operation, const QVariantList &args) override
    {
        return m_inner.callText(operation, args);
    }
    QString Nome_Usuario() const override { return m_inner.Nome_Usuario(); }
    QString Senha_Usuario() const override { return m_inner.Senha_Usuario(); }
    int Id_Usuario() const override { return m_inner.Id_Usuario(); }

private:
    SyncService &m_inner;
    QString m_lost;
    std::atomic<bool> m_done{false};
};

using UnansweredInsertTest = PagesFixture;

} // namespace

// A new record whose insert went out without an answer is looked for before the next
// sweep of the same session sends it again: it takes the id of the row the service made
// (sent as an update with its latest fields), its children follow it, nothing is made
// twice, and the journal is left empty. A row the service did not make is inserted.
TEST_F(UnansweredInsertTest, TheNextSweepFindsTheRowInsteadOfInsertingItAgain)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    int deviceMac = 40;
    // The operation whose answer is lost: the device's insert, or its first load's; the
    // sweep one upload after the other, or each level's uploads several at a time.
    for (const auto &[lost, connections] : {std::pair{"sync_device", 1},
                                            {"sync_charge", 1},
                                            {"sync_device", 4},
                                            {"sync_charge", 4}}) {
        SCOPED_TRACE(lost + std::string(" ") + std::to_string(connections));
        const auto sweep = [connections](SyncService &service, TCentral *central) {
            CentralSweep sweep(service, RecordAccess(), {}, CentralSweep::Texts::SyncAll);
            sweep.setConnections(connections);
            return sweep.run(central);
        };
        QTemporaryDir dir;
        ChangeJournal journal;
        QString error;
        ASSERT_TRUE(journal.open(dir.filePath(u"j.sqlite"_s), &error)) << error.toStdString();
        JournalRecorder recorder(journal, db, 2,
                                 [](const QString &why) { ADD_FAILURE() << why.toStdString(); });
        recorder.install();

        TDispositivos *device = db.addDevice(showroom());
        device->nome = u"Plug novo"_s;
        device->mac = ++deviceMac;
        device->tipo = 1;
        device->user_central_local_id = 3; // the showroom's link, as the pages file it
        device->modificado = true;
        for (const int canal : {1, 2}) {
            TCargas *load = db.addLoad(device);
            load->canal = canal;
            load->nome = u"Tomada %1"_s.arg(canal);
            load->modificado = true;
        }
        ASSERT_TRUE(recorder.capture());

        LosingSync losing(*sync, QString::fromLatin1(lost));
        EXPECT_TRUE(sweep(losing, showroom()).has_value());
        // Changed while the answer is missing.
        device->nome = u"Plug da sala"_s;
        device->modificado = true;
        ASSERT_TRUE(recorder.capture());
        const auto failure = sweep(*sync, showroom());
        EXPECT_FALSE(failure.has_value()) << failure->message.toStdString();

        TBancoDados scratch;
        TCentral *X = scratch.addCentral();
        getXmlDispositivos(X->ldispositivos, X, scratch,
                           account->invoke(u"get_tabela_dispositivos"_s, {3}).toString());
        int copies = 0;
        for (const TDispositivos *d : X->ldispositivos) {
            if (d->mac != device->mac)
                continue;
            ++copies;
            EXPECT_EQ(d->id, device->id);
            EXPECT_EQ(d->nome, u"Plug da sala"_s);
        }
        EXPECT_EQ(copies, 1);
        TDispositivos *stored = scratch.addDevice(X);
        getXmlCargas(stored->lcargas, stored, scratch,
                     account->invoke(u"get_tabela_cargas"_s, {device->id}).toString());
        EXPECT_EQ(stored->lcargas.Count(), 2);
        ASSERT_TRUE(recorder.capture());
        for (const JournalChange &c : journal.pending())
            ADD_FAILURE() << "left: " << c.kind.toStdString() << " opc " << c.opc << " state "
                          << int(c.state) << " id " << c.recordId << " temp " << c.tempId;
    }
}
