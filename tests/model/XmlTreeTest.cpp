/*
 * These tests check the XML tree readers and the row reader against one another. For each case in
 * the table, the test checks whether scanPlainXml accepts or declines the document. Whenever it
 * accepts, readXmlTreeFully must also succeed and return an equal tree, and readXmlTree must
 * succeed exactly when the full reader does. Rows read from the bytes, and from the same document
 * decoded to text, are then checked against the full tree, and documents the full reader rejects
 * must make readXmlRows throw. The later tests check element names, namespaces, attribute lookup,
 * gathered text, and where a failure is reported.
 */
#include "model/XmlTree.h"
#include "model/XmlReadError.h"
#include "model/XmlRows.h"
#include "tests/support/RowsMatchTree.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The quick reader takes the shapes service answers and row documents have, declines the
// rest, and builds exactly the tree of Qt's reader whenever it takes a document. Rows
// read from a document are the attributes of its root's children however it is read.
TEST(XmlTree, QuickReaderTakesPlainDocumentsAndAgreesWithTheFullReader)
{
    const struct
    {
        const char *document;
        // Expected acceptance by the quick scanner only: a false case may still be valid for the
        // full reader, for example the ISO-8859-1 encoding or the DOCTYPE case.
        bool quick;
    } cases[] = {
        {R"(<?xml version="1.0" encoding="UTF-8"?><r a="1"><row id="2" nome="x &amp; y"/></r>)",
         true},
        {"\xef\xbb\xbf<?xml version='1.0' standalone='no'?>\n<r/>\n<!-- end -->\n", true},
        {R"(<e:E xmlns:e="urn:e"><e:B><m:op xmlns:m="urn:m"><return>&lt;x a=&quot;1&quot;/&gt;</return></m:op></e:B></e:E>)",
         true},
        {"<a x='1\t2\r\n3&#10;4'>t<![CDATA[<&>]]>u&#x1F600;<b/>v\r\nw</a>", true},
        {R"(<a xmlns="urn:d"><b xmlns=""><c xml:lang="pt"/></b></a>)", true},
        {"<r>\n <i a='x&amp;y' b='plain' c='t\tu' d=''/>\n <i/><i e='&#233;' f='&lt;'><j "
         "k='1'/></i></r>",
         true},
        {R"(<r xmlns:p="urn:p"><i p:a="1" a="2" xmlns:q="urn:q"/></r>)", true},
        {"<r a=']]>' b='&#xD;&#13;\r\n\r'>x]]y]>z&gt;&#x10FFFF;</r>", true},
        {"<r>x]]>y</r>", false},
        {"<r>&#0;</r>", false},
        {"<r>&lt</r>", false},
        {"<?xml version = '1.0' encoding = 'utf-8' ?><r/>", true},
        {R"(<?xml version="1.0" encoding="ISO-8859-1"?><r/>)", false},
        {R"(<?xml version="1.0"encoding="UTF-8"?><r/>)", false},
        {R"(<?xml version="1.1"?><r/>)", false},
        {R"(<!DOCTYPE r [<!ENTITY e "x">]><r>&e;</r>)", false},
        {"<r><?pi data?></r>", false},
        {"<r>&nbsp;</r>", false},
        {"<p:r/>", false},
        {"<a><b></a></b>", false},
        {"<r a='1' a='2'/>", false},
        {R"(<r xmlns:p="urn:a" xmlns:p="urn:b"/>)", false},
        {R"(<r xmlns:p="urn:a" xmlns:q="urn:a" p:a="1" q:a="2"/>)", false},
        {"<r>\x01</r>", false},
        {"<r/><s/>", false},
        {"", false},
    };
    for (const auto &c : cases) {
        const QByteArray document(c.document);
        const std::optional<XmlElement> quick = scanPlainXml(document);
        EXPECT_EQ(quick.has_value(), c.quick) << c.document;
        XmlReadFailure failure;
        const std::optional<XmlElement> full = readXmlTreeFully(document, &failure);
        if (quick) {
            ASSERT_TRUE(full.has_value()) << c.document;
            // Trees are compared only when the quick scanner accepts; for declined documents only
            // the success of readXmlTree is checked against the full reader.
            EXPECT_TRUE(*quick == *full) << c.document;
        }
        const std::optional<XmlElement> chosen = readXmlTree(document);
        EXPECT_EQ(chosen.has_value(), full.has_value()) << c.document;

        // Empty or whitespace-only documents get no row checks at all, so nothing is asserted
        // about readXmlRows for them.
        if (document.trimmed().isEmpty())
            continue;
        if (!full) {
            EXPECT_THROW(readXmlRows(document), XmlParseError) << c.document;
            continue;
        }
        // Rows stay valid when the document holding them moves.
        std::vector<XmlRows> kept;
        kept.push_back(readXmlRows(document));
        // Growing the vector may reallocate it and move the first XmlRows, so the check on
        // kept.front() runs on a moved value.
        kept.emplace_back();
        kept.emplace_back();
        EXPECT_TRUE(rowsMatchTree(kept.front(), *full)) << c.document;
        EXPECT_TRUE(rowsMatchTree(readXmlRows(QString::fromUtf8(document)), *full)) << c.document;
    }
}

TEST(XmlTree, NamesNamespacesAndText)
{
    const std::optional<XmlElement> root = readXmlTree(QByteArray(
        R"(<s:E xmlns:s="urn:s" xmlns:xsi="urn:xsi"><s:B><v xsi:nil="true" id="7">a<i>b</i>&#13;c<![CDATA[<d>]]></v></s:B></s:E>)"));
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->localName, u"E"_s);
    EXPECT_EQ(root->namespaceUri, u"urn:s"_s);
    const XmlElement *body = root->firstChild(u"B");
    ASSERT_NE(body, nullptr);
    const XmlElement *value = body->firstChild();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->attributeNS(u"urn:xsi", u"nil"), u"true"_s);
    // attribute matches the qualified name as written, which is why "xsi:nil" is found here while
    // a bare "nil" gives an empty string below.
    EXPECT_EQ(value->attribute(u"xsi:nil"), u"true"_s);
    EXPECT_EQ(value->attribute(u"id"), u"7"_s);
    EXPECT_TRUE(value->attribute(u"nil").isEmpty());
    // Text gathers all descendants in order: "a", the child's "b", the carriage return from the
    // character reference, "c", then the CDATA "<d>" left unescaped.
    EXPECT_EQ(value->text(), u"ab\rc<d>"_s);
    EXPECT_EQ(body->firstChild(u"missing"), nullptr);

    const std::optional<XmlElement> fromText = readXmlTree(u"<r>caf\u00e9</r>"_s);
    ASSERT_TRUE(fromText.has_value());
    EXPECT_EQ(fromText->text(), u"caf\u00e9"_s);
}

TEST(XmlTree, BrokenDocumentsTellWhereTheyBreak)
{
    XmlReadFailure failure;
    EXPECT_FALSE(readXmlTree(QByteArray("<a>\n  <b>\n</a>"), &failure).has_value());
    EXPECT_FALSE(failure.message.isEmpty());
    // The failure is on the third line, where </a> arrives while <b> is still open.
    EXPECT_EQ(failure.line, 3);

    // The same failure object is reused, so only a non-empty message is checked here.
    EXPECT_FALSE(readXmlTree(QByteArray("<r>&undeclared;</r>"), &failure).has_value());
    EXPECT_FALSE(failure.message.isEmpty());
}
