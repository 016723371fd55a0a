#include "model/XmlRows.h"

#include "model/DecimalInt.h"
#include "model/XmlReadError.h"

#include <QFile>

using namespace Qt::StringLiterals;

QStringView XmlRow::value(QLatin1StringView name) const
{
    for (const XmlAttribute &attribute : m_attributes)
        if (attribute.qualifiedName == name)
            return attribute.value;
    return {};
}

QString XmlRow::text(QLatin1StringView name) const
{
    return value(name).toString();
}

int XmlRow::integer(QLatin1StringView name) const
{
    const QStringView text = value(name);
    if (text.isEmpty())
        return 0;
    if (const auto number = parseDecimalInt(text))
        return *number;
    throw XmlConversionError(u"'%1' is not a valid integer value"_s.arg(text));
}

namespace {

template <typename Document>
std::vector<XmlRow> collectRows(const Document &xml)
{
    if (xml.trimmed().isEmpty())
        return {};
    XmlReadFailure error;
    std::optional<XmlElement> root = readXmlTree(xml, &error);
    if (!root)
        throw XmlParseError(u"XML error at line %1, column %2: %3"_s.arg(error.line)
                                .arg(error.column)
                                .arg(error.message));
    std::vector<XmlRow> rows;
    rows.reserve(root->children.size());
    for (XmlElement &child : root->children)
        rows.emplace_back(std::move(child.attributes));
    return rows;
}

} // namespace

std::vector<XmlRow> readXmlRows(const QString &xml)
{
    return collectRows(xml);
}

std::vector<XmlRow> readXmlRows(const QByteArray &xml)
{
    return collectRows(xml);
}

QByteArray readXmlFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XmlParseError(u"Cannot open %1: %2"_s.arg(path, file.errorString()));
    return file.readAll();
}
