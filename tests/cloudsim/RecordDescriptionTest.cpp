#include "SimulatorFixture.h"

#include "model/ProcessamentoDoXML.h"
#include "model/RecordDescriptions.h"
#include "model/RecordSync.h"

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class RecordDescriptions : public SimulatorFixture
{
protected:
    // Uploads a new record whose fields all differ, with its parent fields set to rows of
    // the demo seed, downloads the parent's table and reads it back with the program's
    // reader. Every field that both travels up and is read must come back into the same
    // member: a description whose upload position and XML attribute name different
    // columns of the service fails here.
    template <class R, class Table, class Parent>
    void roundTrip(const std::vector<std::pair<int R::*, int>> &parents, const QString &get,
                   const QVariantList &getArgs,
                   void (*read)(Table &, Parent *, TBancoDados &, const QString &))
    {
        SCOPED_TRACE(get.toStdString());
        TBancoDados db;
        R *sent = db.create<R>();
        int value = 100;
        for (const RecordField<R> &field : RecordDescription<R>::fields) {
            if (field.integer)
                sent->*field.integer = ++value;
            else if (field.text)
                sent->*field.text = u"v%1"_s.arg(++value);
        }
        sent->id = 0;
        for (const auto &[member, parent] : parents)
            sent->*member = parent;

        const SyncRequest request = beginSync(*sent);
        const int id = account().invoke(request.operation, request.args).toInt();
        ASSERT_GT(id, 0);

        Table table;
        read(table, nullptr, db, account().invoke(get, getArgs).toString());
        const int at = table.getIndexById(id);
        ASSERT_GE(at, 0) << "the new row is not downloaded";
        const R &got = *table[at];
        for (const RecordField<R> &field : RecordDescription<R>::fields) {
            if (!field.xml.carried() || !field.upload.carried() || field.integer == &TIdObject::id)
                continue;
            SCOPED_TRACE(field.name);
            if (field.integer) {
                EXPECT_EQ(got.*field.integer, sent->*field.integer);
            } else if (field.text) {
                EXPECT_EQ(got.*field.text, sent->*field.text);
            }
        }
    }
};

TEST_F(RecordDescriptions, UploadedFieldsComeBackThroughTheReaders)
{
    roundTrip<TDispositivos>({{&TDispositivos::user_central_local_id, 1}},
                             u"get_tabela_dispositivos"_s, {1}, getXmlDispositivos);
    roundTrip<TCargas>({{&TCargas::dispositivos_id, 3}}, u"get_tabela_cargas"_s, {3}, getXmlCargas);
    roundTrip<Tkeypad>({{&Tkeypad::user_central_local_id, 1}}, u"get_tabela_keypads"_s, {1},
                       getXmlKeypads);
    roundTrip<Tcenas>({{&Tcenas::user_central_local_id, 1}}, u"get_tabela_cenas_agendamento"_s, {1},
                      getXmlCenas);
    roundTrip<Tcenascargasblocos>(
        {{&Tcenascargasblocos::cenas_id, 1}, {&Tcenascargasblocos::user_central_local_id, 1}},
        u"get_tabela_cenas_cargas_blocos"_s, {1, 1}, getXmlCenasCargasBlocos);
    roundTrip<Tsenhakey>({{&Tsenhakey::keypad_id, 2}}, u"get_tabela_iat_senhas"_s, {2},
                         getXmlKeypadSenhas);
    roundTrip<Tiavscanais>({{&Tiavscanais::iavs_id, 1}}, u"get_tabela_iavs_canais"_s, {1},
                           getXmlIAVsCanais);
    roundTrip<TAmbiente>({{&TAmbiente::user_central_local_id, 1}}, u"get_tabela_ambientes"_s, {1},
                         getXmlAmbientes);
}

} // namespace
