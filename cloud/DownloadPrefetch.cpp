/*
 * Fetches a central's download tables ahead of the reading, several at once, and keeps each answer
 * under its table name and parent id. fetch() queues the top tables on a CallPool. Each parent
 * table's job parses its answer's row ids with rowIds() and queues the child tables into the
 * running pool, so children start as soon as their parent answers. answer() reads the map without
 * the lock, so it belongs after fetch() has returned.
 */
#include "cloud/DownloadPrefetch.h"

#include "cloud/CallPool.h"
#include "cloud/kivoventrixPortType.h"
#include "model/XmlRows.h"

#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The id (and type) of every row of a parent table's answer. An answer that cannot be
// read names no rows here: the reading meets the same error and fails on it.
struct RowIds
{
    int id = 0;
    int tipo = 0;
};

std::vector<RowIds> rowIds(const QString &xml)
{
    std::vector<RowIds> ids;
    try {
        const XmlRows rows = readXmlRows(xml);
        ids.reserve(std::size_t(rows.size()));
        for (const XmlRow &row : rows)
            ids.push_back({row.integer("id"_L1), row.integer("tipo"_L1)});
    } catch (const std::exception &) {
        // Rows read before a failure are dropped too, so a half-read answer queues no children.
        ids.clear();
    }
    return ids;
}

} // namespace

DownloadPrefetch::DownloadPrefetch(SoapClient &client, int width) : m_client(client), m_width(width)
{}

std::optional<QString> DownloadPrefetch::answer(const QString &what, int id) const
{
    const auto found = m_answers.find({what, id});
    if (found == m_answers.end())
        return std::nullopt;
    return found->second;
}

std::optional<QString> DownloadPrefetch::fetch(const PrefetchPlan &plan,
                                               const std::function<void(int, int)> &progress)
{
    // Clearing first keeps a second fetch from mixing answers of two plans.
    m_answers.clear();
    // Pool threads store answers concurrently; the map is written only under this mutex.
    std::mutex answersMutex;
    CallPool pool(m_width);
    using Call = std::function<QString(kivoventrixPortType &, int)>;
    using Children = std::function<void(CallPool &, const QString &)>;

    // Fetches one table on a pool thread, keeps its answer and queues what hangs below it.
    std::function<void(CallPool &, const QString &, int, Call, Children)> queue =
        [&](CallPool &into, const QString &what, int id, Call call, Children children) {
            // Name, id and callbacks are copied into the job; pool, mutex and plan are captured by
            // reference, which holds because pool.run() ends before fetch() returns.
            into.add([&, what, id, call, children](CallPool &running) {
                const QString xml = call(*GetkivoventrixPortType(true, {}, &m_client), id);
                {
                    std::lock_guard lock(answersMutex);
                    m_answers[{what, id}] = xml;
                }
                // Children are queued only after the answer is stored, into the pool this job runs
                // on.
                if (children)
                    children(running, xml);
            });
        };

    const int ucl = plan.ucl_id;
    queue(
        pool, u"devices"_s, ucl, [](auto &p, int id) { return p.get_tabela_dispositivos(id); },
        [&](CallPool &into, const QString &xml) {
            for (const RowIds &device : rowIds(xml)) {
                queue(into, u"loads"_s, device.id,
                      [](auto &p, int id) { return p.get_tabela_cargas(id); }, {});
                if (plan.monitoring)
                    queue(into, u"monitoring"_s, device.id,
                          [](auto &p, int id) { return p.get_tabela_cargas_monitoramento(id); },
                          {});
            }
        });
    if (plan.schedules) {
        queue(
            pool, u"schedules"_s, ucl,
            [](auto &p, int id) { return p.get_tabela_cenas_agendamento(id); },
            [&](CallPool &into, const QString &xml) {
                for (const RowIds &scene : rowIds(xml))
                    queue(into, u"scenes loads"_s, scene.id,
                          [ucl](auto &p, int id) {
                              // Asked with the scene id together with the central's ucl, which the
                              // lambda copies.
                              return p.get_tabela_cenas_cargas_blocos(id, ucl);
                          },
                          {});
            });
        // Keyed by the user id rather than ucl, so the reading finds it as answer("scenes",
        // userId).
        queue(pool, u"scenes"_s, plan.userId,
              [](auto &p, int id) { return p.get_tabela_cenas_por_usuario(id); }, {});
    }
    // With irBlastersAskedOnly alone, the blaster table is fetched but `blasters` stays empty, so
    // no channels or codes are queued.
    if (plan.irBlasters || plan.irBlastersAskedOnly) {
        Children blasters;
        if (plan.irBlasters)
            blasters = [&](CallPool &into, const QString &xml) {
                for (const RowIds &blaster : rowIds(xml))
                    queue(
                        into, u"iavs_channels"_s, blaster.id,
                        [](auto &p, int id) { return p.get_tabela_iavs_canais(id); },
                        [&](CallPool &below, const QString &channels) {
                            for (const RowIds &channel : rowIds(channels))
                                queue(below, u"iavs_irs"_s, channel.id,
                                      [](auto &p, int id) { return p.get_tabela_iavs_irs(id); },
                                      {});
                        });
            };
        queue(
            pool, u"iavs"_s, ucl, [](auto &p, int id) { return p.get_tabela_iavs(id); }, blasters);
    }
    queue(
        pool, u"keypads"_s, ucl, [](auto &p, int id) { return p.get_tabela_keypads(id); },
        [&](CallPool &into, const QString &xml) {
            for (const RowIds &keypad : rowIds(xml)) {
                queue(into, u"keypads_keys"_s, keypad.id,
                      [](auto &p, int id) { return p.get_tabela_keypads_keys(id); }, {});
                // Only access interfaces have user codes.
                if (plan.passwords && keypad.tipo == 12)
                    queue(into, u"password"_s, keypad.id,
                          [](auto &p, int id) { return p.get_tabela_iat_senhas(id); }, {});
            }
        });
    if (plan.cameras)
        queue(pool, u"security"_s, ucl,
              [](auto &p, int id) { return p.get_tabela_seguranca_new(id); }, {});

    // On failure every answer is dropped, so answer() finds nothing instead of a partial set.
    std::optional<QString> error = pool.run(progress);
    if (error)
        m_answers.clear();
    return error;
}
