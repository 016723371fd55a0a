#pragma once

#include "model/XmlRows.h"
#include "model/XmlTree.h"

// Whether `rows` are the attributes of the root's children, in order: what rows read from
// a document must be, whichever reader took it.
inline bool rowsMatchTree(const XmlRows &rows, const XmlElement &root)
{
    if (rows.size() != qsizetype(root.children.size()))
        return false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QList<XmlAttribute> &expected = root.children[std::size_t(i)].attributes;
        qsizetype n = 0;
        for (const XmlRow::Attribute &attribute : rows[i]) {
            if (n >= expected.size() || attribute.name != expected[n].qualifiedName ||
                attribute.value != expected[n].value)
                return false;
            ++n;
        }
        if (n != expected.size())
            return false;
    }
    return true;
}
