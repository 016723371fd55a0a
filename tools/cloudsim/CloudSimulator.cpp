/*
 * Routes each HTTP request the server receives to one of two account services (production and
 * homologation, each over its own SQLite store), the firmware service, the public lookups or the
 * web site pages, and turns service results into SOAP answers. start must run before requests
 * arrive: it loads the seed, opens and seeds both stores, builds the services over them, then
 * opens the log, registers the faults and binds the port. Before a SOAP call reaches its service,
 * the fault plan may replace or delay the answer. Every answer that is served is logged, and the
 * configured latency is added to every response last.
 */
#include "tools/cloudsim/CloudSimulator.h"

#include "cloud/ServiceOperations.h"
#include "tools/cloudsim/AccountService.h"
#include "tools/cloudsim/AccountStore.h"
#include "tools/cloudsim/FirmwareService.h"
#include "tools/cloudsim/PublicLookups.h"
#include "tools/cloudsim/SoapMessage.h"
#include "tools/cloudsim/WebSite.h"
#include "tools/cloudsim/Wsdl.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace cloudsim {

namespace {
// Appended to a service folder, so the production endpoint is "/" + ServiceFolders[0] +
// AccountPath.
const QString AccountPath = u"/research/webservice.php"_s;
const QString FirmwarePath = u"/firmware/server.php"_s;
// Index 0 is production and index 1 is homologation; the same indexes pick m_stores and
// m_services.
const QStringList ServiceFolders{u"kivosistema"_s, u"kivosistema_homologacao"_s};

HttpResponse xmlResponse(int status, const QByteArray &body)
{
    return {status, "text/xml; charset=utf-8", body, 0};
}

// The names match the KIND spellings that FaultPlan::add accepts, so the log shows the kind of
// rule that fired.
const char *faultName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::SoapFault:
        return "soap-fault";
    case FaultKind::Http500:
        return "http-500";
    case FaultKind::Delay:
        return "delay";
    case FaultKind::Malformed:
        return "malformed";
    case FaultKind::Zero:
        return "zero";
    }
    // Reached only for a value outside the enum.
    return "";
}

// Lists the declared parameters in the operation's declared order, then any undeclared ones the
// request sent, in the hash's order. Declared parameters that the request omitted are left out.
nlohmann::ordered_json parametersJson(const SoapCall &call, const SoapService &service)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const SoapOperation *op = service.find(call.operation);
    QStringList names;
    if (op) {
        for (const SoapParameter &p : op->parameters)
            names << QString::fromLatin1(p.name);
    }
    for (auto it = call.parameters.cbegin(); it != call.parameters.cend(); ++it) {
        if (!names.contains(it.key()))
            names << it.key();
    }
    for (const QString &name : names) {
        if (call.parameters.contains(name))
            out[name.toStdString()] = call.parameters.value(name).toStdString();
    }
    return out;
}
} // namespace

CloudSimulator::CloudSimulator(QObject *parent)
    : QObject(parent),
      m_server(new HttpServer(
          [this](const HttpRequest &r) {
              // The held answers wait on timers, so requests on other connections go on.
              HttpResponse response = handle(r);
              // The latency comes on top of any delay the handler already set. bounded(n) returns
              // 0 to n-1, hence the +1. With delay 200 and jitter 50, each answer waits another
              // 200 to 250 ms.
              if (m_delayMs > 0 || m_jitterMs > 0)
                  response.delayMs +=
                      m_delayMs + (m_jitterMs > 0
                                       ? int(QRandomGenerator::global()->bounded(m_jitterMs + 1))
                                       : 0);
              return response;
          },
          this))
{}

// "200" gives delay 200 and jitter 0; "200:50" gives 200 and 50. "200:", "-1" and "1:2:3" are
// refused. options is changed only on success.
bool parseLatency(const QString &text, SimulatorOptions *options)
{
    const QStringList parts = text.split(u':');
    if (parts.size() > 2)
        return false;
    bool ok = false;
    const int delay = parts[0].toInt(&ok);
    if (!ok || delay < 0)
        return false;
    int jitter = 0;
    if (parts.size() == 2) {
        jitter = parts[1].toInt(&ok);
        if (!ok || jitter < 0)
            return false;
    }
    options->delayMs = delay;
    options->jitterMs = jitter;
    return true;
}

CloudSimulator::~CloudSimulator() = default;

QString CloudSimulator::homologationPath(const QString &db)
{
    // A file database gets a sibling file, e.g. "cloud.db" and "cloud.db.homologacao". ":memory:"
    // stays as is; since each store has its own connection, each still gets a separate in-memory
    // database.
    return db == ":memory:"_L1 ? db : db + u".homologacao"_s;
}

bool CloudSimulator::start(const SimulatorOptions &options, const QHostAddress &address,
                           quint16 port, QString *error)
{
    // The seed is loaded once and shared by both stores, the firmware service and the lookups.
    if (!options.seed.isEmpty() && !loadSeed(options.seed, &m_seed, error))
        return false;
    const QString paths[2] = {options.db, homologationPath(options.db)};
    for (int k = 0; k < 2; ++k) {
        // The store is created and opened before its service, which keeps a reference to it. A
        // store that already has users keeps its data and is not seeded again.
        m_stores[k] = std::make_unique<AccountStore>();
        if (!m_stores[k]->open(paths[k], error))
            return false;
        if (!m_stores[k]->hasUsers() && !applySeed(m_seed, *m_stores[k], error))
            return false;
        m_services[k] = std::make_unique<AccountService>(*m_stores[k]);
    }
    m_delayMs = options.delayMs;
    m_jitterMs = options.jitterMs;
    // Any failure stops start at that step and reports through error. The server is bound last, so
    // it answers nothing before the stores, log and faults are ready.
    if (!options.log.isEmpty() && !m_log.openFile(options.log, error))
        return false;
    for (const QString &fault : options.faults) {
        if (!m_faults.add(fault, error))
            return false;
    }
    return m_server->listen(address, port, error);
}

quint16 CloudSimulator::port() const
{
    return m_server->port();
}

QString CloudSimulator::baseUrl() const
{
    const QHostAddress address = m_server->address();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? u'[' + address.toString() + u']'
                             : address.toString();
    return u"http://%1:%2/"_s.arg(host).arg(port());
}

AccountStore &CloudSimulator::store(bool homologation)
{
    // Valid only after start has created the stores.
    return *m_stores[homologation ? 1 : 0];
}

HttpResponse CloudSimulator::handle(const HttpRequest &request)
{
    // Routes in a fixed order: the account endpoint of each folder, the firmware endpoint, the
    // public lookups, then the site pages. Anything left over gets 404.
    for (int k = 0; k < 2; ++k) {
        if (request.path == u'/' + ServiceFolders[k] + AccountPath)
            return soapEndpoint(request, ServiceFolders[k], m_services[k].get());
    }
    if (request.path == FirmwarePath)
        return soapEndpoint(request, u"firmware"_s, nullptr);

    if (auto lookup = answerPublicLookup(m_seed, request)) {
        m_log.record(u"lookup"_s, request.path, request.query.toStdString(),
                     lookup->body.toStdString());
        return *lookup;
    }

    // Web site: the Kivo entry under "/kivo/web/research/", the other under each service
    // folder's "research/".
    const QString page = request.path.section(u'/', -1);
    // For "/x/research/login" the page is "login" and the folder is "/x/research".
    const QString folder = request.path.section(u'/', 0, -2);
    int store = -1;
    if (folder == "/kivo/web/research"_L1 || folder == "/kivosistema/research"_L1)
        store = 0;
    else if (folder == "/kivosistema_homologacao/research"_L1)
        store = 1;
    // A page name that the site does not answer falls through to 404.
    if (store >= 0) {
        if (auto answer = answerWebSite(request, page, *m_services[store], *m_stores[store])) {
            m_log.record(u"site"_s, request.path, webSiteRequestFields(request), answer->status);
            return *answer;
        }
    }
    return {404, "text/plain; charset=utf-8", "not found\n", 0};
}

HttpResponse CloudSimulator::soapEndpoint(const HttpRequest &request, const QString &label,
                                          AccountService *account)
{
    // A null account means the firmware endpoint; its declaration then drives the WSDL, the
    // parameter order and the result type.
    const SoapService &declaration = account ? ::accountService() : ::firmwareService();
    if (request.method == "GET") {
        if (request.query.compare("wsdl"_L1, Qt::CaseInsensitive) != 0)
            return {405, "text/plain", "POST a SOAP request, or GET ?wsdl\n", 0};
        QString host = QString::fromLatin1(request.header("host"));
        if (host.isEmpty())
            host = baseUrl().mid(7).chopped(1);
        return xmlResponse(200, makeWsdl(declaration, u"http://"_s + host + request.path));
    }
    if (request.method != "POST")
        return {405, "text/plain", "POST a SOAP request, or GET ?wsdl\n", 0};

    SoapCall call;
    QString error;
    // A request that does not parse is logged with no operation name and answered with a Client
    // fault.
    if (!parseSoapRequest(request.body, &call, &error)) {
        m_log.record(label, QString(), nlohmann::ordered_json::object(),
                     (u"bad request: "_s + error).toStdString());
        return xmlResponse(500, soapFault(u"Client"_s, u"malformed request: "_s + error));
    }
    const SoapOperation *op = declaration.find(call.operation);
    // Decides whether a zero fault answers the number 0 or an empty text; an undeclared operation
    // is treated as text.
    const bool intResult = op && op->result == SoapType::Int;
    const QString ns = QString::fromLatin1(declaration.targetNamespace);
    const nlohmann::ordered_json parameters = parametersJson(call, declaration);

    // The fault plan counts every call, even one that gets no fault, so a rule for the N-th call
    // counts all the earlier calls.
    const std::optional<Fault> fault = m_faults.onCall(call.operation);
    // Faults other than delay replace the service call entirely, so the request never reaches the
    // store.
    if (fault && fault->kind != FaultKind::Delay) {
        m_log.record(label, call.operation, parameters, {{"injected", faultName(fault->kind)}});
        switch (fault->kind) {
        case FaultKind::SoapFault:
            return xmlResponse(500, soapFault(u"Server"_s, u"injected fault"_s));
        case FaultKind::Http500:
            return {500, "text/plain", "Internal Server Error\n", 0};
        case FaultKind::Malformed:
            // Truncating an otherwise normal answer leaves XML that is cut off mid-document.
            return xmlResponse(200, soapIntResponse(ns, call.operation, 0).left(120));
        case FaultKind::Zero:
            return xmlResponse(200, intResult ? soapIntResponse(ns, call.operation, 0)
                                              : soapTextResponse(ns, call.operation, {}));
        case FaultKind::Delay:
            break;
        }
    }

    // The firmware service reads only the seed; account calls go to the service of the matching
    // folder.
    const ServiceResult result = account ? account->call(call) : callFirmwareService(m_seed, call);
    HttpResponse response;
    switch (result.kind) {
    case ServiceResult::Kind::Int:
        m_log.record(label, call.operation, parameters, result.number);
        response = xmlResponse(200, soapIntResponse(ns, call.operation, result.number));
        break;
    case ServiceResult::Kind::Text:
        m_log.record(label, call.operation, parameters, result.text.toStdString());
        response = xmlResponse(200, soapTextResponse(ns, call.operation, result.text));
        break;
    case ServiceResult::Kind::Fault:
        m_log.record(label, call.operation, parameters, {{"fault", result.text.toStdString()}});
        response = xmlResponse(500, soapFault(u"Server"_s, result.text));
        break;
    }
    // A delay fault holds the real answer. Its delay replaces any delay set so far, and the
    // latency from the constructor is added after it.
    if (fault)
        response.delayMs = fault->delayMs;
    return response;
}

} // namespace cloudsim
