#pragma once

#include <QString>

#include <stdexcept>

// Raised by the XML readers. what() gives the message as UTF-8.
class XmlReadError : public std::runtime_error
{
public:
    explicit XmlReadError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}

    QString message() const { return m_message; }

private:
    QString m_message;
};

// The text is not well-formed XML (or the file cannot be read); nothing was appended.
class XmlParseError : public XmlReadError
{
public:
    using XmlReadError::XmlReadError;
};

// An integer attribute holds something other than a decimal 32-bit integer; the rows
// before the offending one stay appended.
class XmlConversionError : public XmlReadError
{
public:
    using XmlReadError::XmlReadError;
};
