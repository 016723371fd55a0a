#include "SweepFixture.h"

#include "cloud/kivoventrixPortType.h"

#include <QXmlStreamReader>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One row of the table: the simulator fails one upload of a background sweep in one way
// (or not at all) while the main thread edits records that the sweep is uploading.
struct FaultCase
{
    const char *kind;   // the simulator's fault kind; empty: no fault
    const char *target; // which call of which operation fails
    bool timeout = false;
};

// The background sweep walks the devices in this order: B (deletion), M (new; the page
// drops it while it is being inserted, so its deletion follows at once), N (new, with a
// new load), F (changed; marked deleted while its update is under way), E (changed;
// renamed again while its update is under way), A (changed, with a changed load).
constexpr const char *DeleteB = "sync_device=%1:1";
constexpr const char *InsertN = "sync_device=%1:4";
constexpr const char *UpdateA = "sync_device=%1:7";

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << (*c.kind ? QString::fromLatin1(c.target).arg(QLatin1String(c.kind)).toStdString()
                    : std::string("no fault"));
}

// An error, an answer 0 and a time-out, each on a delete, an insert and an update.
std::vector<FaultCase> faultCases()
{
    std::vector<FaultCase> cases{{"", ""}};
    for (const FaultCase kind :
         {FaultCase{"soap-fault", ""}, FaultCase{"zero", ""}, FaultCase{"delay-2000", "", true}}) {
        for (const char *target : {DeleteB, InsertN, UpdateA})
            cases.push_back({kind.kind, target, kind.timeout});
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<FaultCase> &info)
{
    const FaultCase &c = info.param;
    if (!*c.kind)
        return "NoFault";
    const std::string kind = c.timeout                            ? "Timeout"
                             : std::string_view(c.kind) == "zero" ? "Zero"
                                                                  : "Error";
    const std::string target = c.target == DeleteB   ? "Delete"
                               : c.target == InsertN ? "Insert"
                                                     : "Update";
    return kind + "On" + target;
}

// What the user wants of one record, and how to read it back from the service.
struct Tracked
{
    const char *name;
    TIdObject *record;
    std::function<bool()> listed;
    std::function<QString()> value;       // the field the edits change
    QString column;                       // that field on the service
    std::function<QString()> serverTable; // the service's rows among which it is filed
    QString wanted;                       // the value the user gave it last
    bool deleted = false;                 // the user deleted it
};

class UploadFaults : public SweepFixture, public ::testing::WithParamInterface<FaultCase>
{
protected:
    template <class R>
    static Tracked track(const char *name, R *record, const TMyList<R> &table,
                         std::function<QString()> value, const QString &column,
                         std::function<QString()> serverTable)
    {
        const TMyList<R> *t = &table;
        return {name,
                record,
                [t, record] { return t->IndexOf(record) >= 0; },
                std::move(value),
                column,
                std::move(serverTable),
                {}};
    }

    QString table(const QString &operation, int parent)
    {
        return GetkivoventrixPortType(true, {}, HTTPRIO1.get())
            ->invoke(operation, {parent})
            .toString();
    }

    // The value of `column` in the service's row `id` among `rows`, if the row exists.
    static std::optional<std::string> serverValue(const QString &rows, int id,
                                                  const QString &column)
    {
        QXmlStreamReader xml(rows);
        while (xml.readNextStartElement()) {
            while (xml.readNextStartElement()) {
                const QXmlStreamAttributes attributes = xml.attributes();
                if (attributes.value(u"id"_s).toInt() == id)
                    return attributes.value(column).toString().toStdString();
                xml.skipCurrentElement();
            }
        }
        return std::nullopt;
    }

    // Every edit is on the service or still pending: a pending record still carries
    // the user's last value (a deletion still marked and in its table); a settled one
    // has that value on the service (a deletion is out of its table and off the
    // service). With `settled`, nothing may be pending any more.
    void expectNothingLost(bool settled, const TIdObject *stillPending = nullptr)
    {
        for (const Tracked &t : tracked) {
            SCOPED_TRACE(t.name);
            const TIdObject *r = t.record;
            if (r->modificado) {
                EXPECT_TRUE(!settled || r == stillPending) << "still pending";
                if (t.deleted) {
                    EXPECT_LT(r->id, 0);
                    EXPECT_TRUE(t.listed());
                } else {
                    EXPECT_GE(r->id, 0);
                    EXPECT_EQ(t.value().toStdString(), t.wanted.toStdString());
                }
                continue;
            }
            if (t.deleted) {
                EXPECT_FALSE(t.listed());
                if (r->id > 0) {
                    EXPECT_FALSE(serverValue(t.serverTable(), r->id, t.column));
                }
                continue;
            }
            ASSERT_GT(r->id, 0);
            EXPECT_TRUE(t.listed());
            EXPECT_EQ(serverValue(t.serverTable(), r->id, t.column), t.wanted.toStdString());
        }
    }

    Tracked *find(const char *name)
    {
        for (Tracked &t : tracked) {
            if (QLatin1String(t.name) == QLatin1String(name))
                return &t;
        }
        return nullptr;
    }

    std::vector<Tracked> tracked;
};

// With the simulator failing one insert, update or delete (an error, an answer 0 or a
// time-out), a background sweep and the edits the main thread makes during it end with
// every edit on the service or still pending, and the user told that not everything
// was saved. A later sweep without faults saves what was pending: a deletion as a
// deletion, a new device with its new load under the device's new id.
TEST_P(UploadFaults, BackgroundSweepWithEditsLosesNothing)
{
    const FaultCase &c = GetParam();
    const auto named = [](TIdObject *r, const char *nome) {
        static_cast<TDispositivos *>(r)->nome = QString::fromLatin1(nome);
    };

    // Stored records, uploaded by a first sweep.
    TDispositivos *A = device(0);
    TDispositivos *B = device(0);
    TDispositivos *E = device(0);
    TDispositivos *F = device(0);
    named(A, "A");
    named(B, "B");
    named(E, "E");
    named(F, "F");
    TCargas *LA = load(A, 0, u"LA"_s);
    Tiavs *IB = db.addIrBlaster(C);
    IB->user_central_local_id = 1;
    IB->modificado = true;
    Tiavscanais *IH = db.addIrChannel(IB);
    IH->modificado = true;
    Tiavsirs *IC = db.addIrCode(IH);
    IC->nome = u"IC"_s;
    IC->modificado = true;
    Tkeypad *K = db.addKeypad(C);
    K->user_central_local_id = 1;
    K->nome = u"K"_s;
    K->modificado = true;
    Tkeypadkey *KK = db.addKeypadKey(K);
    KK->key = 1;
    KK->modificado = true;
    Tsenhakey *P = db.addKeypadPassword(K);
    P->senha = u"1234"_s;
    P->modificado = true;
    bSyncVoltar = true;
    ASSERT_TRUE(sync->SyncAll());
    ASSERT_GT(A->id, 0);
    ASSERT_GT(KK->id, 0);
    ui.messages.clear();

    // The user's edits before the sweep.
    A->nome = u"A1"_s;
    A->modificado = true;
    LA->nome = u"LA1"_s;
    LA->modificado = true;
    B->id = -B->id;
    B->modificado = true;
    for (TDispositivos *d : {E, F}) {
        d->nome += u"1"_s;
        d->modificado = true;
    }
    TDispositivos *N = device(0);
    named(N, "N");
    TCargas *NL = load(N, 0, u"NL"_s);
    TDispositivos *M = device(0);
    named(M, "M");
    TCameraJSONRecognized *CAM = db.addCamera(C);
    CAM->UserCentralLocal = 1;
    CAM->NomeApresentacao = u"Garagem"_s;
    CAM->modificado = true;
    IC->nome = u"IC1"_s;
    IC->modificado = true;
    K->nome = u"K1"_s;
    K->modificado = true;
    KK->funcao = 9;
    KK->modificado = true;
    P->senha = u"9999"_s;
    P->modificado = true;

    const auto devices = [this] { return table(u"get_tabela_dispositivos"_s, 1); };
    const auto nome = [](TDispositivos *d) { return [d] { return d->nome; }; };
    tracked = {
        track("A", A, C->ldispositivos, nome(A), u"nome"_s, devices),
        track("B", B, C->ldispositivos, nome(B), u"nome"_s, devices),
        track("E", E, C->ldispositivos, nome(E), u"nome"_s, devices),
        track("F", F, C->ldispositivos, nome(F), u"nome"_s, devices),
        track("N", N, C->ldispositivos, nome(N), u"nome"_s, devices),
        track("M", M, C->ldispositivos, nome(M), u"nome"_s, devices),
        track(
            "LA", LA, A->lcargas, [LA] { return LA->nome; }, u"nome"_s,
            [this, A] { return table(u"get_tabela_cargas"_s, A->id); }),
        track(
            "NL", NL, N->lcargas, [NL] { return NL->nome; }, u"nome"_s,
            [this, N] { return table(u"get_tabela_cargas"_s, N->id); }),
        track(
            "CAM", CAM, C->lcameras, [CAM] { return CAM->NomeApresentacao; }, u"nome"_s,
            [this] { return table(u"get_tabela_seguranca_new"_s, 1); }),
        track(
            "IC", IC, IH->liavsirs, [IC] { return IC->nome; }, u"nome"_s,
            [this, IH] { return table(u"get_tabela_iavs_irs"_s, IH->id); }),
        track(
            "K", K, C->lkeypads, [K] { return K->nome; }, u"nome"_s,
            [this] { return table(u"get_tabela_keypads"_s, 1); }),
        track(
            "KK", KK, K->lkeypadkeys, [KK] { return QString::number(KK->funcao); }, u"funcao"_s,
            [this, K] { return table(u"get_tabela_keypads_keys"_s, K->id); }),
        track(
            "P", P, K->lsenhakeys, [P] { return P->senha; }, u"senha"_s,
            [this, K] { return table(u"get_tabela_iat_senhas"_s, K->id); }),
    };
    for (Tracked &t : tracked)
        t.wanted = t.value();
    find("B")->deleted = true;

    // The edits during the sweep, on the main thread while the upload of that very
    // record is under way.
    whileCalling = [&](const QString &operation, const QVariantList &args) {
        if (operation != u"sync_device"_s)
            return;
        const int id = args.value(0).toInt();
        if (id == 0 && args.value(3).toString() == u"M"_s && C->ldispositivos.IndexOf(M) >= 0) {
            C->ldispositivos.Remove(M); // how a page deletes a device never uploaded
            find("M")->deleted = true;
        } else if (id == E->id && E->nome == u"E1"_s) {
            E->nome = u"E2"_s;
            E->modificado = true;
            find("E")->wanted = E->nome;
        } else if (id == F->id && !find("F")->deleted) {
            F->id = -F->id;
            F->modificado = true;
            find("F")->deleted = true;
        }
    };
    clearFaults(); // the calls of the fault rules count from here
    const bool faulty = *c.kind != 0;
    if (faulty)
        addFault(QString::fromLatin1(c.target).arg(QLatin1String(c.kind)));
    if (c.timeout)
        setClientTimeout(std::chrono::milliseconds(400));

    const bool succeeded = runBackgroundSweep();

    EXPECT_EQ(succeeded, !faulty);
    EXPECT_TRUE(bCanClose.load()); // nothing runs any more
    ASSERT_FALSE(ui.messages.isEmpty());
    if (faulty) {
        EXPECT_EQ(ui.messages.last().text, SISTEMA_MENSAGEM_ERRO_SYNC);
        EXPECT_EQ(ui.messages.last().icon, MessageIcon::Error);
        // The failed upload's record is the one left pending.
        const char *target = c.target == DeleteB ? "B" : c.target == InsertN ? "N" : "A";
        EXPECT_TRUE(find(target)->record->modificado);
    } else {
        EXPECT_EQ(ui.messages.last().text, MSG_SALVO_COM_SUCESSO);
    }
    for (const auto &m : ui.messages)
        EXPECT_TRUE(!faulty || m.text != MSG_SALVO_COM_SUCESSO);
    // Children of a new device whose insert failed wait, filed under no parent yet.
    if (N->id == 0) {
        EXPECT_TRUE(NL->modificado);
        EXPECT_EQ(NL->dispositivos_id, 0);
    }
    expectNothingLost(false);

    // A later sweep without faults saves everything. A deletion whose answer was lost in
    // a time-out is already gone from the service; its retry is refused, so it stays
    // pending and the user is told again.
    whileCalling = {};
    clearFaults();
    setClientTimeout(std::chrono::milliseconds(5000));
    const bool lostDeletion = c.timeout && c.target == DeleteB;
    EXPECT_EQ(runBackgroundSweep(), !lostDeletion);
    EXPECT_EQ(ui.messages.last().text,
              lostDeletion ? SISTEMA_MENSAGEM_ERRO_SYNC : MSG_SALVO_COM_SUCESSO);
    expectNothingLost(true, lostDeletion ? B : nullptr);
    if (N->id > 0) {
        EXPECT_EQ(NL->dispositivos_id, N->id);
    }
}

INSTANTIATE_TEST_SUITE_P(FaultTable, UploadFaults, ::testing::ValuesIn(faultCases()), caseName);

} // namespace
