#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One row of a configuration document: the attributes of one child of the root. A row
// points into the XmlRows it came from and is valid as long as that is.
class XmlRow
{
public:
    // The attribute's value unchanged; the empty text when absent.
    QString text(QLatin1StringView name) const;
    // 0 when absent or empty; otherwise a decimal 32-bit integer with optional sign.
    // Anything else raises XmlConversionError.
    int integer(QLatin1StringView name) const;
    // An integer attribute of which only the value 1 means true.
    bool flag(QLatin1StringView name) const { return integer(name) == 1; }

    // The attributes in document order, by qualified name.
    struct Attribute
    {
        QStringView name;
        QStringView value;
    };
    const Attribute *begin() const { return m_begin; }
    const Attribute *end() const { return m_end; }

private:
    friend class XmlRowsBuilder;
    XmlRow(const Attribute *begin, const Attribute *end) : m_begin(begin), m_end(end) {}
    QStringView value(QLatin1StringView name) const;

    const Attribute *m_begin;
    const Attribute *m_end;
};

// The rows of one document. Names and values are read in place from the document's text
// where they stand there unchanged, so a row costs no copies until a value is taken.
class XmlRows
{
public:
    XmlRows() = default;
    XmlRows(XmlRows &&) = default; // the rows' storage moves along, so they stay valid
    XmlRows &operator=(XmlRows &&) = default;
    XmlRows(const XmlRows &) = delete;
    XmlRows &operator=(const XmlRows &) = delete;

    const XmlRow *begin() const { return m_rows.data(); }
    const XmlRow *end() const { return m_rows.data() + m_rows.size(); }
    qsizetype size() const { return qsizetype(m_rows.size()); }
    const XmlRow &operator[](qsizetype i) const { return m_rows[std::size_t(i)]; }

private:
    friend class XmlRowsBuilder;
    QString m_document;                          // the text the names and values are sliced from
    QString m_decoded;                           // values that differ from how they are written
    std::vector<XmlRow::Attribute> m_attributes; // every row's, one row after the other
    std::vector<XmlRow> m_rows;
};

// Parses a whole document and returns the children of its root element in document
// order; a text without any element (empty or blank) has no rows. A document that is
// not well-formed raises XmlParseError before anything is returned.
XmlRows readXmlRows(const QString &xml);
XmlRows readXmlRows(const QByteArray &xml); // honours the declared encoding

// The bytes of a local file; raises XmlParseError when it cannot be read.
QByteArray readXmlFile(const QString &path);
