/*
 * Builds the request that opens the account's web site for a central, and the HTML placeholder
 * pages the browser shows under a fixed local address. makeWebSiteRequest uses GET with query
 * parameters for sistema "0" and POST with a form body for "1". Both share the field text from
 * formFields, and only the client number differs. Any other sistema, or a "1" whose region code
 * matches no base, gives Kind::None with an empty URL.
 */
#include "pages/configuration/WebSiteRequest.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString SitePage = u"/research/login_e_central.php"_s;

// "client=N&user=...&pass=...&central=...&lang=..." with each value encoded from UTF-8.
QByteArray formFields(const WebSiteLogin &login, int client)
{
    // The field order is fixed. QUrl::toPercentEncoding escapes reserved characters, so the user
    // "a b&c" becomes "user=a%20b%26c".
    const QList<QPair<QByteArray, QString>> fields{{"client", QString::number(client)},
                                                   {"user", login.user},
                                                   {"pass", login.password},
                                                   {"central", QString::number(login.central)},
                                                   {"lang", QString::number(login.lang)}};
    QByteArray text;
    for (const auto &[key, value] : fields) {
        // The separator goes only between fields, so the text has no leading "&".
        if (!text.isEmpty())
            text += '&';
        text += key + '=' + QUrl::toPercentEncoding(value);
    }
    return text;
}

QString regionBase(const WebSiteLogin &login)
{
    // Codes are compared exactly: "br" or an empty code matches nothing and gives an empty base.
    if (login.sigla_server == "BR"_L1)
        return login.brazilBase;
    if (login.sigla_server == "CN"_L1)
        return login.chinaBase;
    if (login.sigla_server == "SG"_L1)
        return login.singaporeBase;
    return {};
}

QString placeholderPage(const QString &heading, const QStringList &paragraphs)
{
    QString html = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>"
                   u"<body style=\"background-color:#000000;color:#ffffff;"
                   u"font-family:sans-serif\"><h1>"_s +
                   heading + u"</h1>"_s;
    for (const QString &paragraph : paragraphs)
        html += u"<p>"_s + paragraph + u"</p>"_s;
    return html + u"</body></html>\n"_s;
}

} // namespace

WebSiteRequest makeWebSiteRequest(const WebSiteLogin &login)
{
    WebSiteRequest request;
    if (login.sistema == "0"_L1) {
        request.kind = WebSiteRequest::Kind::Get;
        // The bases end in "/"; the site folder is joined without doubling it.
        request.url = QUrl(login.brazilBase + u"kivo/web"_s + SitePage);
        // The field text is already percent-encoded, so it is set as the query as it stands.
        request.url.setQuery(QString::fromLatin1(formFields(login, 2)), QUrl::StrictMode);
    } else if (login.sistema == "1"_L1) {
        const QString base = regionBase(login);
        if (base.isEmpty())
            return request;
        request.kind = WebSiteRequest::Kind::Post;
        request.url =
            QUrl(base + (login.homologation ? u"kivosistema_homologacao"_s : u"kivosistema"_s) +
                 SitePage);
        request.contentType = "application/x-www-form-urlencoded";
        request.body = formFields(login, 3);
    }
    return request;
}

QUrl placeholderAddress()
{
    // ChromiumLoadEnd compares loads against this address to tell placeholder pages from site
    // pages.
    return QUrl(u"http://localhost/"_s);
}

QString loadingPlaceholderHtml()
{
    return placeholderPage(u"Carregando"_s, {u"Página está sendo carregada. Aguarde..."_s});
}

QString errorPlaceholderHtml()
{
    return placeholderPage(u"Erro ao carregar a página."_s,
                           {u"Essa página não pode ser carregada. "_s,
                            u"Por favor verifique sua rede e sua internet e tente novamente."_s,
                            u" Se o problema persistir, contate o centro de suporte técnico. "_s});
}
