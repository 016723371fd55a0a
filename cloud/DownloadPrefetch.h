#pragma once

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class SoapClient;

// The tables one download of a central reads, as far as fetching them goes.
struct PrefetchPlan
{
    int ucl_id = 0;
    int userId = 0; // the logged-in user, for the user's scenes
    bool monitoring = false;
    bool schedules = false;
    bool irBlasters = false;
    bool irBlastersAskedOnly = false;
    bool passwords = false;
    bool cameras = false;
};

// The answers of a central's download, fetched ahead of the reading: every table that
// does not wait for another is asked for at the same time, and the child tables as soon
// as their parent's answer names the rows, over up to `width` connections at once. The
// reading then takes the answers from here in its own order, so the records it makes,
// their order and their links are those of a reading that calls one table at a time.
class DownloadPrefetch
{
public:
    DownloadPrefetch(SoapClient &client, int width);

    // Fetches everything the plan reads; the first failed call's reason when one failed
    // (then nothing should be read from here). No thread is left running either way.
    // `progress` runs on the calling thread after each answer, with the answers in and
    // the tables known so far.
    std::optional<QString> fetch(const PrefetchPlan &plan,
                                 const std::function<void(int, int)> &progress = {});

    // The answer of a table for one parent id ("loads" of device 12), if it was fetched.
    std::optional<QString> answer(const QString &what, int id) const;

private:
    SoapClient &m_client;
    int m_width;
    std::map<std::pair<QString, int>, QString> m_answers;
};
