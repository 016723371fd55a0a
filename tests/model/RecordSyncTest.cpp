#include "model/RecordSync.h"
#include "model/EstruturaDeDados.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What the main thread may do to a device while its upload is under way (between the
// building of the request and the bookkeeping for the answer).
enum class Meanwhile { Nothing, Rename, MarkDeleted };

struct Case
{
    const char *name;
    int id;
    Meanwhile meanwhile;
    int answer;
    // Afterwards:
    int id_after;
    bool modificado;
    bool listed;
    int next_opc; // what the next upload would send
};

// The record counts as uploaded only when it would still send what was sent; a failure
// (answer 0) changes nothing, and a deletion stays a deletion until it is confirmed.
TEST(RecordSyncHalves, ChangesMadeDuringTheCallAndFailuresStayPending)
{
    const Case cases[] = {
        {"update", 4, Meanwhile::Nothing, 4, 4, false, true, 2},
        {"update, renamed meanwhile", 4, Meanwhile::Rename, 4, 4, true, true, 2},
        {"update, deleted meanwhile", 4, Meanwhile::MarkDeleted, 4, -4, true, true, 3},
        {"update refused", 4, Meanwhile::Nothing, 0, 4, true, true, 2},
        {"insert", 0, Meanwhile::Nothing, 57, 57, false, true, 2},
        {"insert, renamed meanwhile", 0, Meanwhile::Rename, 57, 57, true, true, 2},
        {"insert refused", 0, Meanwhile::Nothing, 0, 0, true, true, 1},
        {"delete", -4, Meanwhile::Nothing, 4, 4, false, false, 2},
        {"delete refused", -4, Meanwhile::Nothing, 0, -4, true, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBancoDados db;
        TCentral *central = db.addCentral();
        TDispositivos *device = db.addDevice(central);
        device->id = c.id;
        device->nome = u"Plug"_s;
        device->modificado = true;

        const SyncRequest request = beginSync(*device);
        EXPECT_EQ(request.args.value(0).toInt(), std::abs(c.id));
        EXPECT_EQ(device->id, c.id); // building the request changes nothing
        if (c.meanwhile == Meanwhile::Rename)
            device->nome = u"Plug sala"_s;
        else if (c.meanwhile == Meanwhile::MarkDeleted)
            device->id = -device->id;
        EXPECT_EQ(finishSync(*device, request, c.answer), c.answer);

        EXPECT_EQ(device->id, c.id_after);
        EXPECT_EQ(device->modificado, c.modificado);
        EXPECT_EQ(central->ldispositivos.IndexOf(device) >= 0, c.listed);
        const SyncRequest next = beginSync(*device);
        EXPECT_EQ(next.opc, c.next_opc);
        EXPECT_EQ(next.args.value(0).toInt(), std::abs(c.id_after));
        EXPECT_EQ(next.args.value(3).toString(), device->nome);
    }
}

} // namespace
