/*
 * Tests the SOAP envelope codec and the operation tables behind both services: 86 account
 * operations and 2 firmware ones. Requests are built as RPC/encoded elements, with an xsi:type per
 * parameter in table order, and are read back with parseSoapRequest. Responses are decoded by the
 * expected type, including nil, empty, CDATA and multiRef forms. Unusable answers become
 * WebServiceError with readable text, and small server-side helpers let other tests fake a server.
 */
#include "cloud/SoapEnvelope.h"
#include "cloud/WebServiceError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Looks an operation up by name in the account table; a missing name is reported along with the
// name.
const SoapOperation &accountOperation(const char *name)
{
    const SoapOperation *operation = accountService().find(QLatin1String(name));
    EXPECT_NE(operation, nullptr) << name;
    return *operation;
}

// Supplies the envelope and the namespace declarations, so each case only writes what goes inside
// the Body.
QByteArray answerWith(const QByteArray &bodyContent)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"
 xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
 xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/">
<SOAP-ENV:Body>)" +
           bodyContent + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

} // namespace

TEST(ServiceOperations, TablesHoldBothServices)
{
    // Counts and first and last names pin down the table contents and their order.
    EXPECT_EQ(accountService().operations.size(), 86u);
    EXPECT_EQ(firmwareService().operations.size(), 2u);
    EXPECT_STREQ(accountService().operations.front().name, "get_server");
    EXPECT_STREQ(accountService().operations.back().name, "sync_botao_controle");
    EXPECT_EQ(accountOperation("sync_security_new").parameters.size(), 28u);
    EXPECT_EQ(accountService().soapAction(accountOperation("sync_central")),
              u"urn:kivoventrix#sync_central"_s);
    for (const SoapOperation &operation : firmwareService().operations)
        EXPECT_EQ(firmwareService().soapAction(operation), u"urn:hellowsdl#hello"_s);

    // Names find their operation whatever kind of text holds them, and only whole names do.
    const SoapService &service = accountService();
    const SoapOperation *scenes = &accountOperation("get_tabela_cenas_por_usuario");
    EXPECT_EQ(service.find(u"get_tabela_cenas_por_usuario"_s), scenes);
    EXPECT_EQ(service.find("get_tabela_cenas_por_usuario"_L1), scenes);
    EXPECT_EQ(service.find(QUtf8StringView("get_tabela_cenas_por_usuario")), scenes);
    // "get_tabela_cenas" is an operation of its own, and find returns it rather than a longer name
    // that starts with it.
    EXPECT_EQ(service.find(u"get_tabela_cenas"_s), &accountOperation("get_tabela_cenas"));
    // Lookups are exact and case-sensitive: one character short, one extra, a capital, an accented
    // letter or an empty string all fail.
    for (const QString &other :
         {u"get_tabela_cenas_por_usuari"_s, u"get_tabela_cenas_por_usuarioo"_s,
          u"Get_tabela_cenas"_s, u"get_tabela_cen\u00e1s"_s, QString()})
        EXPECT_EQ(service.find(other), nullptr) << other.toStdString();
    // The 14 ASCII bytes plus the two bytes of á make 16 bytes, the same length as
    // "get_tabela_cenas", yet the lookup still fails.
    EXPECT_EQ(service.find(QUtf8StringView("get_tabela_cen\xc3\xa1")), nullptr); // 16 bytes
}

TEST(SoapEnvelope, RequestIsRpcEncodedWithTypedParametersInOrder)
{
    // The arguments follow the table's parameter order: an int, then two strings.
    const QByteArray request =
        buildSoapRequest(accountService(), accountOperation("get_tabela_centrais"),
                         {7, u"Jo\u00e3o <&>"_s, u"d41d8"_s});
    // Element names come from the table, < & > are escaped, non-ASCII text stays raw UTF-8, and
    // the output ends in a newline.
    EXPECT_EQ(request.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
              " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
              " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
              " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
              " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
              "<SOAP-ENV:Body><NS1:get_tabela_centrais xmlns:NS1=\"urn:kivoventrix\">"
              "<user_central_local_id xsi:type=\"xsd:int\">7</user_central_local_id>"
              "<nome_usuario xsi:type=\"xsd:string\">Jo\xc3\xa3o &lt;&amp;&gt;</nome_usuario>"
              "<senha_usuario xsi:type=\"xsd:string\">d41d8</senha_usuario>"
              "</NS1:get_tabela_centrais></SOAP-ENV:Body></SOAP-ENV:Envelope>\n");
}

// Text keeps every character XML can carry, carriage returns included; characters it
// cannot carry at all are left out rather than making the whole request unreadable.
TEST(SoapEnvelope, StringArgumentsSurviveTheTrip)
{
    // Each case is sent as the first argument, with "x" as the second.
    const SoapOperation &operation = accountOperation("get_usuario_id");
    const struct
    {
        QString sent;
        QString received;
    } cases[] = {
        {u"a\r\nb\rc\nd\te"_s, u"a\r\nb\rc\nd\te"_s},
        {u"<tag attr=\"x\" & 'y'>"_s, u"<tag attr=\"x\" & 'y'>"_s},
        {u"S\u00e3o \U0001F600 ]]> &amp;"_s, u"S\u00e3o \U0001F600 ]]> &amp;"_s},
        {u"bell\u0007 nul\u0000 \uFFFE\uFFFF end"_s, u"bell nul  end"_s},
    };
    for (const auto &c : cases) {
        const SoapRequest request = parseSoapRequest(
            accountService(), buildSoapRequest(accountService(), operation, {c.sent, u"x"_s}));
        EXPECT_EQ(request.args.value(0).toString(), c.received) << c.sent.toStdString();
    }
}

TEST(SoapEnvelope, RequestRejectsWrongArguments)
{
    // Neither argument list matches this operation's parameter table, and the builder throws
    // rather than writing a request.
    const SoapOperation &operation = accountOperation("sync_user_lang");
    EXPECT_THROW(buildSoapRequest(accountService(), operation, {1}), WebServiceError);
    EXPECT_THROW(buildSoapRequest(accountService(), operation, {1, u"pt"_s}), WebServiceError);
}

// Every operation of both tables survives a request round trip with its own names and
// types, so the table and the codec agree for all 88 operations.
TEST(SoapEnvelope, EveryOperationRoundTrips)
{
    for (const SoapService *service : {&accountService(), &firmwareService()}) {
        for (const SoapOperation &operation : service->operations) {
            QVariantList args;
            // Ints are index minus 3 and strings are "vé" plus the index, for example -3 for an
            // int at position 0 and "vé1" for a string at position 1, so every value is distinct
            // and negatives are covered.
            for (size_t i = 0; i < operation.parameters.size(); ++i)
                args.append(operation.parameters[i].type == SoapType::Int
                                ? QVariant(int(i) - 3)
                                : QVariant(u"v\u00e9%1"_s.arg(i)));
            const SoapRequest request =
                parseSoapRequest(*service, buildSoapRequest(*service, operation, args));
            EXPECT_EQ(request.operation, QLatin1String(operation.name));
            EXPECT_EQ(request.ns, QLatin1String(service->targetNamespace));
            EXPECT_EQ(request.args, args) << operation.name;
        }
    }
}

TEST(SoapEnvelope, ResponseValueWhateverItsName)
{
    struct Case
    {
        const char *label;
        QByteArray body;
        SoapType type;
        QVariant expected;
    };
    // Blanks are trimmed around ints but kept in strings; nil or empty gives 0 or a null string; a
    // return element under another name is still read; an href is resolved through the multiRef
    // with the matching id.
    const Case cases[] = {
        {"int",
         "<ns1:xResponse xmlns:ns1=\"urn:kivoventrix\"><return xsi:type=\"xsd:int\"> 42 "
         "</return></ns1:xResponse>",
         SoapType::Int, 42},
        {"negative int, other name", "<r><result>-7</result></r>", SoapType::Int, -7},
        {"nil int", "<r><return xsi:nil=\"true\"/></r>", SoapType::Int, 0},
        {"empty int", "<r><return xsi:type=\"xsd:int\"></return></r>", SoapType::Int, 0},
        {"escaped xml text",
         "<r><return xsi:type=\"xsd:string\">&lt;rows&gt;&lt;row "
         "id=&quot;1&quot;/&gt;&lt;/rows&gt;</return></r>",
         SoapType::String, u"<rows><row id=\"1\"/></rows>"_s},
        {"cdata", "<r><return><![CDATA[<a>&</a>]]></return></r>", SoapType::String, u"<a>&</a>"_s},
        {"utf-8", "<r><return>S\xc3\xa3o Paulo</return></r>", SoapType::String,
         u"S\u00e3o Paulo"_s},
        {"nil string", "<r><return xsi:nil=\"1\"/></r>", SoapType::String, QString()},
        {"empty string", "<r><return/></r>", SoapType::String, QString()},
        {"blanks kept in strings", "<r><return>  a </return></r>", SoapType::String, u"  a "_s},
        {"multiRef", "<r><return href=\"#id1\"/></r><multiRef id=\"id1\">9</multiRef>",
         SoapType::Int, 9},
    };
    for (const Case &c : cases) {
        const QVariant value = parseSoapResponse(answerWith(c.body), c.type);
        EXPECT_EQ(value.toString(), c.expected.toString()) << c.label;
        // The type comes from the expected SoapType, never from the xsi:type in the answer.
        EXPECT_EQ(value.typeId(), c.type == SoapType::Int ? QMetaType::Int : QMetaType::QString)
            << c.label;
    }
}

TEST(SoapEnvelope, UnusableAnswersRaiseReadableErrors)
{
    struct Case
    {
        const char *label;
        QByteArray answer;
        const char *messagePart;
    };
    // A fault string is entity-decoded before it is reported; a fault without a string falls back
    // to its code; 99999999999 is beyond the int range, so it gets the same error as "twelve".
    const Case cases[] = {
        {"fault",
         answerWith("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                    "<faultstring>User &amp; password unknown</faultstring></SOAP-ENV:Fault>"),
         "User & password unknown"},
        {"fault without string",
         answerWith("<SOAP-ENV:Fault><faultcode>Client</faultcode></SOAP-ENV:Fault>"),
         "SOAP fault Client"},
        {"garbage", "<html><body>Bad gateway", "Unreadable answer"},
        {"not soap", "<?xml version=\"1.0\"?><rows/>", "no SOAP envelope"},
        {"empty body", answerWith(""), "empty SOAP body"},
        {"no return", answerWith("<r/>"), "no return value"},
        {"not a number", answerWith("<r><return>twelve</return></r>"), "not an integer"},
        {"too large", answerWith("<r><return>99999999999</return></r>"), "not an integer"},
        {"dangling reference", answerWith("<r><return href=\"#x\"/></r>"), "missing value"},
        {"empty", "", "Unreadable answer"},
    };
    for (const Case &c : cases) {
        // parseSoapResponse must throw; returning a value is a failure of its own.
        try {
            parseSoapResponse(c.answer, SoapType::Int);
            ADD_FAILURE() << c.label << ": no error";
        } catch (const WebServiceError &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.messagePart)))
                << c.label << ": " << error.what();
        }
    }
}

TEST(SoapEnvelope, ServerSideHelpers)
{
    const SoapOperation &operation = accountOperation("get_parametros");
    // A response built by the server-side helper parses back to the same string.
    EXPECT_EQ(parseSoapResponse(buildSoapResponse(accountService(), operation, u"<p/>"_s),
                                SoapType::String),
              QVariant(u"<p/>"_s));
    EXPECT_EQ(soapFaultString(buildSoapFault(u"SOAP-ENV:Server"_s, u"boom"_s)), u"boom"_s);
    // A body without a fault gives no fault string rather than an empty one.
    EXPECT_EQ(soapFaultString("<nothing/>"), std::nullopt);
    EXPECT_EQ(soapActionFromHeader("\"urn:kivoventrix#get_server\""),
              u"urn:kivoventrix#get_server"_s);
    // The action is accepted with or without surrounding quotes.
    EXPECT_EQ(soapActionFromHeader("urn:hellowsdl#hello"), u"urn:hellowsdl#hello"_s);
}
