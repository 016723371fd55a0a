/*
 * Builds the XML answer of a table download and the attribute list it typically uses: columnNames
 * puts id first, followed by the columns entity() describes.
 */
#include "tools/cloudsim/XmlTable.h"

#include "tools/cloudsim/Schema.h"

#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace cloudsim {

QString xmlTable(const QString &rootName, const QStringList &attributes,
                 const QList<QVariantMap> &rows)
{
    QString out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(rootName);
    for (const QVariantMap &row : rows) {
        xml.writeStartElement(u"item"_s);
        for (const QString &name : attributes)
            xml.writeAttribute(name, row.value(name).toString());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QStringList columnNames(const QString &table)
{
    QStringList names{u"id"_s};
    for (const Column &c : entity(table).columns)
        names << c.name;
    return names;
}

} // namespace cloudsim
