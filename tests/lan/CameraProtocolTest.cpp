/*
 * Tests the camera network protocol. A shared header builder makes the expected request bytes, a
 * worked example camera checks the change request's text and fixed size field, and a datagram
 * builder wraps JSON answers the way a camera sends them. Together these show which answers
 * readAnswer accepts or drops, and the reason it gives for each drop.
 */
#include "lan/CameraProtocol.h"

#include "app/ConversionError.h"
#include "model/CameraRecords.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The camera of the worked example: 192.168.1.10 behind gateway 192.168.1.1.
void fillExample(TCameraJSONRecognized &camera)
{
    // Every network field is set so that toString produces the whole kExampleText, key for key.
    TCameraJSONNetWorkNetCommon &net = camera.NetWorkNetCommon;
    net.GateWay = u"192.168.1.1"_s;
    net.HostIP = u"192.168.1.10"_s;
    net.HostName = u"camera1"_s;
    net.HttpPort = 80;
    net.mac = u"00:12:16:AB:CD:01"_s;
    net.MaxBps = 0;
    net.MonMode = u"TCP"_s;
    net.SSLPort = 8443;
    net.Submask = u"255.255.255.0"_s;
    net.TCPMaxConn = 10;
    net.TCPPort = 554;
    net.TransferPlan = u"Quality"_s;
    net.UDPPort = 34569;
    net.UseHSDownLoad = true;
}

// This is exactly what toString must produce for fillExample. Addresses appear as 0x-prefixed hex
// texts and the flag appears as True, so the text is not strict JSON.
const char kExampleText[] =
    "{ \"GateWay\" : \"0x0101A8C0\", \"HostIP\" : \"0x0A01A8C0\", \"HostName\" : \"camera1\", "
    "\"HttpPort\" : 80, \"MAC\" : \"00:12:16:AB:CD:01\", \"MaxBps\" : 0, \"MonMode\" : \"TCP\", "
    "\"SSLPort\" : 8443, \"Submask\" : \"0x00FFFFFF\", \"TCPMaxConn\" : 10, \"TCPPort\" : 554, "
    "\"TransferPlan\" : \"Quality\", \"UDPPort\" : 34569, \"UseHSDownLoad\" : True }\n";

QByteArray header(const char *codeAndSize)
{
    // The fixed part decodes to 14 bytes and the caller adds 6 more, so every header here is 20
    // bytes long.
    return QByteArray::fromHex("FF00000000000000000000000000") + QByteArray::fromHex(codeAndSize);
}

TEST(CameraProtocol, SearchRequestIsTheBareHeader)
{
    EXPECT_EQ(CameraProtocol::searchRequest(), header("FA0500000000"));
}

TEST(CameraProtocol, ChangeRequestCarriesTheNetworkTextAfterAFixedSizeField)
{
    TCameraJSONRecognized camera;
    fillExample(camera);
    // The text must match byte for byte, including the spaces around each colon and the trailing
    // newline.
    EXPECT_EQ(camera.NetWorkNetCommon.toString(), QLatin1StringView(kExampleText));
    EXPECT_EQ(CameraProtocol::changeRequest(camera), header("FC053E010000") + kExampleText);

    // The size field stays 318 whatever the text's length: a 330-character text makes a
    // 350-byte request.
    TCameraJSONRecognized longer;
    fillExample(longer);
    // This replaces the 7-character "camera1" with a name of 7 + 330 - L characters, where L is
    // the example's length, so the text grows from L to exactly 330.
    longer.NetWorkNetCommon.HostName = QString(7 + 330 - int(sizeof kExampleText - 1), u'h');
    ASSERT_EQ(longer.NetWorkNetCommon.toString().size(), 330);
    const QByteArray request = CameraProtocol::changeRequest(longer);
    // The 20-byte header plus the 330-byte text gives 350.
    EXPECT_EQ(request.size(), 350);
    // Bytes 16 to 19 are the size field. It keeps the example's 318 value even though the text is
    // longer.
    EXPECT_EQ(request.mid(16, 4), QByteArray::fromHex("3E010000"));
    EXPECT_TRUE(request.endsWith('\n'));
}

TEST(CameraProtocol, ChangeRequestRefusesAnAddressThatIsNotDottedIpv4)
{
    // The cases cover three parts, an octet over 255, a host name and an empty text.
    for (const QString &address : {u"10.0.0"_s, u"10.0.0.256"_s, u"camera"_s, u""_s}) {
        TCameraJSONRecognized camera;
        fillExample(camera);
        camera.NetWorkNetCommon.HostIP = address;
        EXPECT_THROW(CameraProtocol::changeRequest(camera), ConversionError)
            << address.toStdString();
    }
}

// This answer carries hex addresses that readAnswer must give back in dotted form, as
// ReadsEveryMemberOfAnAnswer expects.
QJsonObject validAnswer()
{
    return QJsonDocument::fromJson(R"({"Name":"Portao","Ret":100,"SessionID":"0x0000001F",
        "NetWork.NetCommon":{"GateWay":"0x0101A8C0","HostIP":"0x0A01A8C0","HostName":"cam",
        "HttpPort":80,"MAC":"00:12:41:a2:3c:01","MaxBps":0,"MonMode":"TCP","SSLPort":8443,
        "Submask":"0x00FFFFFF","TCPMaxConn":10,"TCPPort":34567,"TransferPlan":"Quality",
        "UDPPort":34568,"UseHSDownLoad":false}})")
        .object();
}

// An answer datagram: header, text, NUL padding, and the two ignored bytes.
QByteArray datagram(const QByteArray &text, int size = CameraProtocol::AnswerSize)
{
    // The text is cut to AnswerTextSize, so an overlong text cannot push the trailer past the
    // padding.
    QByteArray bytes = header("FB0500000000") + text.left(CameraProtocol::AnswerTextSize);
    bytes.append(CameraProtocol::AnswerSize - 2 - bytes.size(), '\0');
    // The explicit length of 2 keeps the NUL. The plain char-pointer constructor would stop before
    // it.
    bytes += QByteArray("\n\0", 2);
    // For the default size this changes nothing. Smaller sizes cut the datagram short and larger
    // ones pad it with NULs, which lets the size cases fall just either side of the default.
    bytes.resize(size, '\0');
    return bytes;
}

QByteArray answerText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

TEST(CameraProtocol, ReadsEveryMemberOfAnAnswer)
{
    // The answer goes through the same compact JSON and datagram path as a real reply.
    const auto answer = CameraProtocol::readAnswer(datagram(answerText(validAnswer())));
    ASSERT_TRUE(answer);
    CameraAnswer want;
    want.Name = u"Portao"_s;
    want.Ret = 100;
    want.SessionID = u"0x0000001F"_s;
    want.GateWay = u"192.168.1.1"_s;
    want.HostIP = u"192.168.1.10"_s;
    want.Submask = u"255.255.255.0"_s;
    want.HostName = u"cam"_s;
    want.MAC = u"00:12:41:a2:3c:01"_s;
    want.MonMode = u"TCP"_s;
    want.TransferPlan = u"Quality"_s;
    want.HttpPort = 80;
    want.MaxBps = 0;
    want.SSLPort = 8443;
    want.TCPMaxConn = 10;
    want.UseHSDownLoad = false;
    EXPECT_EQ(*answer, want);
}

TEST(CameraProtocol, TakesNumbersAndTheFlagGivenAsTexts)
{
    QJsonObject object = validAnswer();
    // toObject hands back a copy, so the changed part has to be stored back into the answer.
    QJsonObject net = object[u"NetWork.NetCommon"_s].toObject();
    net[u"HttpPort"_s] = u"8080"_s;
    net[u"UseHSDownLoad"_s] = u"True"_s;
    object[u"NetWork.NetCommon"_s] = net;
    // A result given as a signed text must still be read as an integer.
    object[u"Ret"_s] = u"-1"_s;
    const auto answer = CameraProtocol::readAnswer(datagram(answerText(object)));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->HttpPort, 8080);
    EXPECT_TRUE(answer->UseHSDownLoad);
    EXPECT_EQ(answer->Ret, -1);
}

TEST(CameraProtocol, DropsAnswersThatAreNotWellFormed)
{
    // An undefined value tells withTop and withNet to remove the key instead of setting it.
    const QJsonValue kMissing(QJsonValue::Undefined);
    const auto withTop = [](const QString &key, const QJsonValue &value) {
        QJsonObject object = validAnswer();
        if (value.isUndefined())
            object.remove(key);
        else
            object[key] = value;
        return answerText(object);
    };
    const auto withNet = [](const QString &key, const QJsonValue &value) {
        QJsonObject object = validAnswer();
        QJsonObject net = object[u"NetWork.NetCommon"_s].toObject();
        if (value.isUndefined())
            net.remove(key);
        else
            net[key] = value;
        object[u"NetWork.NetCommon"_s] = net;
        return answerText(object);
    };
    // The "text cut off" and "garbage" cases start from this valid text, so the only thing wrong
    // with them is the truncation or the extra characters.
    const QByteArray valid = answerText(validAnswer());
    const struct
    {
        const char *name;
        QByteArray datagram;
        const char *reason;
    } cases[] = {
        {"435 bytes", datagram(valid, 435), "435 bytes"},
        {"437 bytes", datagram(valid, 437), "437 bytes"},
        {"empty", QByteArray(), "0 bytes"},
        {"text cut off", datagram(valid.left(valid.size() / 2)), "not a JSON object"},
        {"not JSON", datagram("Name=Portao"), "not a JSON object"},
        {"an array", datagram("[1,2]"), "not a JSON object"},
        {"garbage after the object", datagram(valid + " x"), "not a JSON object"},
        {"no network part", datagram(withTop(u"NetWork.NetCommon"_s, kMissing)),
         "\"NetWork.NetCommon\" missing"},
        {"network part a text", datagram(withTop(u"NetWork.NetCommon"_s, u"x"_s)), "not an object"},
        {"no session", datagram(withTop(u"SessionID"_s, kMissing)), "\"SessionID\" missing"},
        {"name a number", datagram(withTop(u"Name"_s, 5)), "\"Name\" not a text"},
        {"result a fraction", datagram(withTop(u"Ret"_s, 1.5)), "\"Ret\" not an integer"},
        {"port a word", datagram(withNet(u"HttpPort"_s, u"eighty"_s)),
         "\"HttpPort\" not an integer"},
        {"port too large", datagram(withNet(u"SSLPort"_s, 1e12)), "\"SSLPort\" not an integer"},
        {"flag a word", datagram(withNet(u"UseHSDownLoad"_s, u"yes"_s)), "not a Boolean"},
        {"flag a number", datagram(withNet(u"UseHSDownLoad"_s, 1)), "not a Boolean"},
        {"no MAC", datagram(withNet(u"MAC"_s, kMissing)), "\"MAC\" missing"},
        {"dotted address", datagram(withNet(u"HostIP"_s, u"192.168.1.10"_s)),
         "\"HostIP\" not an address"},
        {"short address", datagram(withNet(u"GateWay"_s, u"0x101A8C0"_s)),
         "\"GateWay\" not an address"},
        {"address not hex", datagram(withNet(u"Submask"_s, u"0x00FFFFFG"_s)),
         "\"Submask\" not an address"},
        {"address a number", datagram(withNet(u"Submask"_s, 16777215)), "\"Submask\" not a text"},
    };
    for (const auto &c : cases) {
        QString why;
        // readAnswer returns no value and writes its reason into why. Each case only checks that
        // the reason contains the expected phrase, not that it matches in full.
        EXPECT_FALSE(CameraProtocol::readAnswer(c.datagram, &why)) << c.name;
        EXPECT_TRUE(why.contains(QLatin1StringView(c.reason)))
            << c.name << ": " << why.toStdString();
    }
}

} // namespace
