#pragma once

#include <QByteArray>
#include <QString>

#include "model/XmlTree.h"

#include <vector>

// One row of a configuration document: the attributes of one child of the root.
class XmlRow
{
public:
    explicit XmlRow(QList<XmlAttribute> attributes) : m_attributes(std::move(attributes)) {}

    // The attribute's value unchanged; the empty text when absent.
    QString text(QLatin1StringView name) const;
    // 0 when absent or empty; otherwise a decimal 32-bit integer with optional sign.
    // Anything else raises XmlConversionError.
    int integer(QLatin1StringView name) const;
    // An integer attribute of which only the value 1 means true.
    bool flag(QLatin1StringView name) const { return integer(name) == 1; }

private:
    QStringView value(QLatin1StringView name) const;

    QList<XmlAttribute> m_attributes;
};

// Parses a whole document and returns the children of its root element in document
// order; a text without any element (empty or blank) has no rows. A document that is
// not well-formed raises XmlParseError before anything is returned.
std::vector<XmlRow> readXmlRows(const QString &xml);
std::vector<XmlRow> readXmlRows(const QByteArray &xml); // honours the declared encoding

// The bytes of a local file; raises XmlParseError when it cannot be read.
QByteArray readXmlFile(const QString &path);
