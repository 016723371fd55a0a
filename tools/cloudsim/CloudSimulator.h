#pragma once

#include "tools/cloudsim/FaultPlan.h"
#include "tools/cloudsim/HttpServer.h"
#include "tools/cloudsim/RequestLog.h"
#include "tools/cloudsim/SeedData.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace cloudsim {

class AccountService;
class AccountStore;

struct SimulatorOptions
{
    QString db = u":memory:"_qs; // SQLite file of the production store, or ":memory:"
    QString seed;                // seed file, or empty
    QString log;                 // JSON-lines request log, or empty
    QStringList faults;          // OP=KIND[:N]
    int delayMs = 0;             // every answer held this long (a distant server)
    int jitterMs = 0;            // plus up to this much more, per request
};

// Parses "N" or "N:JITTER" (milliseconds, not negative) into options; false when malformed.
bool parseLatency(const QString &text, SimulatorOptions *options);

// The stand-in for the cloud: the account service (production and homologation folders,
// each with its own store), the firmware service, the public lookups and the web site
// pages, all on one HTTP server. Lives on the thread that creates it.
class CloudSimulator : public QObject
{
    Q_OBJECT
public:
    explicit CloudSimulator(QObject *parent = nullptr);
    ~CloudSimulator() override;

    // Opens the stores (seeding empty ones), the log and the faults, then binds exactly
    // the given address.
    bool start(const SimulatorOptions &options, const QHostAddress &address, quint16 port,
               QString *error);
    quint16 port() const;
    QString baseUrl() const; // "http://ADDR:PORT/"

    FaultPlan &faults() { return m_faults; }
    const RequestLog &log() const { return m_log; }
    AccountStore &store(bool homologation);

    // The homologation store of a database file lives beside it.
    static QString homologationPath(const QString &db);

private:
    HttpResponse handle(const HttpRequest &request);
    HttpResponse soapEndpoint(const HttpRequest &request, const QString &serviceLabel,
                              AccountService *account);

    SeedData m_seed;
    FaultPlan m_faults;
    RequestLog m_log;
    std::unique_ptr<AccountStore> m_stores[2];
    std::unique_ptr<AccountService> m_services[2];
    int m_delayMs = 0;
    int m_jitterMs = 0;
    HttpServer *m_server;
};

} // namespace cloudsim
