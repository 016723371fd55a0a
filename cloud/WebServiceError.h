#pragma once

#include <QString>

#include <stdexcept>

// Every failure of a web-service call: no connection, time-out, HTTP error status,
// SOAP fault or an answer that cannot be read. what() is a readable message.
class WebServiceError : public std::runtime_error
{
public:
    explicit WebServiceError(const QString &message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};
