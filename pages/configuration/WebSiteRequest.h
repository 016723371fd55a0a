#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// What the configuration page sends to open the account's web site for a central.
struct WebSiteRequest
{
    enum class Kind {
        None, // no site for this brand or region: only the loading page is shown
        Get,  // Kivo: the parameters in the query
        Post, // Celora: the parameters in a form body
    };
    Kind kind = Kind::None;
    QUrl url;
    QByteArray contentType;
    QByteArray body;
};

struct WebSiteLogin
{
    QString sistema;      // software type: "0" Kivo, "1" Celora
    QString sigla_server; // "BR", "SG" or "CN"
    bool homologation = false;
    QString brazilBase; // server bases, each an "http://" address ending in "/"
    QString singaporeBase;
    QString chinaBase;
    QString user;     // the login's user name
    QString password; // the login's password digest
    int central = 0;  // the central's id
    int lang = 0;     // the language number
};

// The request that logs the user in to the site and opens the central. Every value is
// percent-encoded, so that a user name with "&", "=", "+" or spaces arrives whole.
WebSiteRequest makeWebSiteRequest(const WebSiteLogin &login);

// The placeholders shown in the browser under their own address: while the site loads,
// and when it did not load in time.
QUrl placeholderAddress();
QString loadingPlaceholderHtml();
QString errorPlaceholderHtml();
