#pragma once

#include <QString>

#include <stdexcept>

// Raised when a text cannot be read as the number it should hold (hexadecimal digits,
// an address field, a version number). what() gives the message as UTF-8.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}

    QString message() const { return m_message; }

private:
    QString m_message;
};
