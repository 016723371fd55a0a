/*
 * Answers the two pages of the simulated web configuration site and records what each site request
 * carried. Both entry points read their fields through parameters(), which uses the URL query for
 * most methods and the form body for POST. Every HTML answer is built by page(). The login page
 * checks user and password with the AccountService and looks up the central's name in the
 * AccountStore only when a link row ties that user to that central. It then refreshes into
 * painel.php, which chains to itself until step 2.
 */
#include "tools/cloudsim/WebSite.h"

#include "tools/cloudsim/AccountService.h"
#include "tools/cloudsim/AccountStore.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace cloudsim {

namespace {
// Title and refresh target are escaped here, but body is inserted as given, so callers must escape
// any values they put into it. The refresh waits one second before it follows the relative URL.
HttpResponse page(int status, const QString &title, const QString &body,
                  const QString &refresh = {})
{
    QString html = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"_s +
                   title.toHtmlEscaped() +
                   u"</title><style>body{background:#fff;color:#000;font-family:sans-serif}"
                   u"</style>"_s;
    if (!refresh.isEmpty())
        html += u"<meta http-equiv=\"refresh\" content=\"1; url="_s + refresh.toHtmlEscaped() +
                u"\">"_s;
    html += u"</head><body><h1>"_s + title.toHtmlEscaped() + u"</h1>\n"_s + body +
            u"</body></html>\n"_s;
    return {status, "text/html; charset=utf-8", html.toUtf8(), 0};
}

QUrlQuery parameters(const HttpRequest &request)
{
    // Values arrive percent-encoded; a "+" is kept as it is (the program sends "%20").
    QUrlQuery query(request.query);
    // For POST the body replaces the query entirely, so query-string fields of a POST request are
    // not read.
    if (request.method == "POST")
        query = QUrlQuery(QString::fromUtf8(request.body));
    return query;
}
} // namespace

nlohmann::ordered_json webSiteRequestFields(const HttpRequest &request)
{
    nlohmann::ordered_json fields;
    fields["method"] = request.method.toStdString();
    if (request.method == "POST")
        fields["content_type"] = request.header("content-type").toStdString();
    // FullyDecoded turns percent escapes into characters. If a key is repeated, the JSON object
    // keeps only its last value, at the position where the key first appeared.
    for (const auto &[key, value] : parameters(request).queryItems(QUrl::FullyDecoded))
        fields[key.toStdString()] = value.toStdString();
    return fields;
}

std::optional<HttpResponse> answerWebSite(const HttpRequest &request, const QString &pageName,
                                          AccountService &service, AccountStore &store)
{
    const QUrlQuery query = parameters(request);
    const auto value = [&](const QString &key) {
        return query.queryItemValue(key, QUrl::FullyDecoded);
    };
    if (pageName == "painel.php"_L1) {
        // Two follow-up pages, so that a login finishes three page loads in all.
        const int step = value(u"step"_s).toInt();
        const QString central = value(u"central"_s);
        // Trace: the login page refreshes to step=1, that page refreshes to step=2, and step 2
        // gets an empty next, so page() writes no refresh. A missing or non-numeric step reads as
        // 0 and leads to step 1. central goes through toInt, so a non-numeric value becomes 0 in
        // the link.
        const QString next =
            step < 2 ? u"painel.php?central=%1&step=%2"_s.arg(QString::number(central.toInt()),
                                                              QString::number(step + 1))
                     : QString();
        return page(200, u"Painel"_s,
                    u"<p id=\"central\">"_s + central.toHtmlEscaped() + u"</p>\n"_s, next);
    }
    if (pageName != "login_e_central.php"_L1)
        return std::nullopt;

    // A user id comes back only for valid credentials; anything else gets the 403 page before the
    // store is read.
    const auto user = service.userIdFor(value(u"user"_s), value(u"pass"_s));
    if (!user)
        return page(403, u"Erro"_s, u"<p id=\"error\">Usuário ou senha inválidos.</p>\n"_s);

    const int centralId = value(u"central"_s).toInt();
    QString centralName;
    const auto links =
        store.select(u"users_centrals_locals"_s, u"\"user_id\" = ? AND \"central_id\" = ?"_s,
                     {*user, centralId});
    // The name is filled only when the user has a link row for this central and the central row
    // exists. Otherwise the page still answers 200, with an empty name.
    if (!links.isEmpty()) {
        if (const auto central = store.row(u"centrais"_s, centralId))
            centralName = central->value(u"nome"_s).toString();
    }
    QString body = u"<table id=\"parameters\">\n"_s;
    // Every field is echoed, including absent ones as empty cells, and each cell's HTML id equals
    // the field name.
    for (const QString &key : {u"client"_s, u"user"_s, u"pass"_s, u"central"_s, u"lang"_s})
        body += u"<tr><th>"_s + key + u"</th><td id=\""_s + key + u"\">"_s +
                value(key).toHtmlEscaped() + u"</td></tr>\n"_s;
    body += u"</table>\n<p id=\"central_name\">"_s + centralName.toHtmlEscaped() + u"</p>\n"_s;
    // page() escapes the title, so centralName is not escaped here.
    return page(200, u"Central "_s + centralName, body,
                u"painel.php?central=%1&step=1"_s.arg(centralId));
}

} // namespace cloudsim
