#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The address a postal code stands for, as the public postal-code service answers it.
struct PostalAddress
{
    QString uf;
    QString logradouro; // street
    QString bairro;     // district
    QString cidade;
};

// Looks postal codes up at the public postal-code service ("/web_cep.php" under the
// service's base address). Never reports an error: no network, a time-out, an unknown
// code or an unreadable answer all yield nothing, and the caller leaves its boxes as
// they were.
class PostalCodeLookup
{
public:
    // Fetches a URL, raising on any failure. It should give up after a short time: the
    // lookup runs while the user waits to move on to the next box.
    using Get = std::function<QByteArray(const QUrl &url)>;

    PostalCodeLookup(Get get, QUrl serviceBase);

    // The request for a code as typed: every "-" removed, the rest sent as it stands.
    QUrl requestUrl(const QString &code) const;
    std::optional<PostalAddress> lookup(const QString &code) const;

private:
    Get m_get;
    QUrl m_base;
};

// Reads the service's XML answer; nothing when it is not one or names no address.
std::optional<PostalAddress> readPostalAnswer(const QByteArray &xml);
