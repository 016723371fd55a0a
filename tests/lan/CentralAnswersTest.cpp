/*
 * Checks CentralAnswers::classify, which turns a central's text answer into one alternative of the
 * CentralAnswer variant. Registrations carry decimal MAC, version and ID fields, other answers are
 * matched on their exact upper-case text, and anything unrecognised becomes std::monostate.
 */
#include "lan/CentralAnswers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(CentralAnswers, RegistrationFields)
{
    // Expected devices are written {id, versao, mac}, the reverse of the text's field order, so
    // MAC%12,V%3,ID%2 expects id 2, versao 3, mac 12. Fields may be separated by commas, blanks or
    // both, and a trailing CR LF is accepted.
    const struct
    {
        QString text;
        RegisteredDevice expected;
    } cases[] = {
        {u"REGISTERED: MAC%12,V%3,ID%2"_s, {2, 3, 12}},
        {u"REGISTERED: MAC%7 V%2 ID%4"_s, {4, 2, 7}},
        {u"REGISTERED: MAC%7, V%2, ID%4\r\n"_s, {4, 2, 7}},
    };
    for (const auto &c : cases) {
        const auto answer = CentralAnswers::classify(c.text);
        // ASSERT ends the test before std::get below could throw on a wrong alternative.
        ASSERT_TRUE(std::holds_alternative<RegisteredDevice>(answer)) << c.text.toStdString();
        const auto device = std::get<RegisteredDevice>(answer);
        EXPECT_EQ(device.mac, c.expected.mac);
        EXPECT_EQ(device.versao, c.expected.versao);
        EXPECT_EQ(device.id, c.expected.id);
    }
    // A field that is not a decimal number drops the whole answer.
    for (const QString &bad : {u"REGISTERED: MAC%x1,V%3,ID%2"_s, u"REGISTERED: MAC%1,ID%2"_s})
        EXPECT_TRUE(std::holds_alternative<std::monostate>(CentralAnswers::classify(bad)));
}

TEST(CentralAnswers, OtherAnswersInOrder)
{
    using Check = bool (*)(const CentralAnswer &);
    // Matching is case-sensitive: the lower-case "register mvx ok" is unrecognised. An unknown
    // prefix, as in "XX DELETE ALL IR OK", still yields a DeleteAllIrAnswer, but with ok false.
    const struct
    {
        QString text;
        Check check;
    } cases[] = {
        {u"REGISTER MVX OK"_s,
         [](const CentralAnswer &a) { return std::get<RegisterMvxAnswer>(a).ok; }},
        {u"REGISTER MVX ERROR"_s,
         [](const CentralAnswer &a) { return !std::get<RegisterMvxAnswer>(a).ok; }},
        {u"CAPTURE IR ERROR"_s,
         [](const CentralAnswer &a) { return std::holds_alternative<CaptureIrError>(a); }},
        {u"DELETE ALL IR OK"_s,
         [](const CentralAnswer &a) { return std::get<DeleteAllIrAnswer>(a).ok; }},
        {u"XX DELETE ALL IR OK"_s,
         [](const CentralAnswer &a) { return !std::get<DeleteAllIrAnswer>(a).ok; }},
        {u"register mvx ok"_s,
         [](const CentralAnswer &a) { return std::holds_alternative<std::monostate>(a); }},
        {u"getting boxes"_s,
         [](const CentralAnswer &a) { return std::holds_alternative<std::monostate>(a); }},
    };
    for (const auto &c : cases) {
        bool matched = false;
        // A check that calls std::get on an alternative classify did not choose throws
        // std::bad_variant_access, and the catch leaves matched false so the case fails with its
        // text.
        try {
            matched = c.check(CentralAnswers::classify(c.text));
        } catch (const std::bad_variant_access &) {
        }
        EXPECT_TRUE(matched) << c.text.toStdString();
    }
}
