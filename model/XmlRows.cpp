#include "model/XmlRows.h"

#include "model/DecimalInt.h"
#include "model/XmlReadError.h"

#include <QFile>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

QString XmlRow::text(QLatin1StringView name) const
{
    return m_attributes.value(name).toString();
}

int XmlRow::integer(QLatin1StringView name) const
{
    const QStringView value = m_attributes.value(name);
    if (value.isEmpty())
        return 0;
    if (const auto number = parseDecimalInt(value))
        return *number;
    throw XmlConversionError(u"'%1' is not a valid integer value"_s.arg(value));
}

namespace {

std::vector<XmlRow> collectRows(QXmlStreamReader &reader)
{
    std::vector<XmlRow> rows;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth == 2)
                rows.emplace_back(reader.attributes());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        throw XmlParseError(u"XML error at line %1, column %2: %3"_s.arg(reader.lineNumber())
                                .arg(reader.columnNumber())
                                .arg(reader.errorString()));
    }
    return rows;
}

} // namespace

std::vector<XmlRow> readXmlRows(const QString &xml)
{
    if (xml.trimmed().isEmpty())
        return {};
    QXmlStreamReader reader(xml);
    return collectRows(reader);
}

std::vector<XmlRow> readXmlRows(const QByteArray &xml)
{
    if (xml.trimmed().isEmpty())
        return {};
    QXmlStreamReader reader(xml);
    return collectRows(reader);
}

QByteArray readXmlFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XmlParseError(u"Cannot open %1: %2"_s.arg(path, file.errorString()));
    return file.readAll();
}
