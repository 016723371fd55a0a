/*
 * Tests the preparation of a central's firmware image and the cloud service that supplies it. The
 * pure helpers are checked first: reversing the MAC byte pairs, recomputing an S-record checksum,
 * patching the placeholders in an image and reading a version text. FirmwareServiceTest then
 * starts the cloud simulator on its own thread and points a SOAP port at it. Through that port it
 * drives FirmwareCelora and GetTabelaRX, injecting faults through the simulator options.
 */
#include "firmware/FirmwareCelora.h"
#include "firmware/RfTable.h"

#include "cloud/HttpClient.h"
#include "cloud/SoapTransport.h"
#include "cloud/hellowsdlPortType.h"
#include "tests/support/CloudSimulatorThread.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// This is 001A2B3C4D5E read pair by pair from the end, as ReversesTheMacPairs checks.
const QString kReversedMac = u"5E4D3C2B1A00"_s;

// An image of 25 records; the second carries both placeholders.
QStringList imageWithPlaceholders()
{
    QStringList image;
    image << u"S00600004844521B"_s;
    // Index 1 holds the MAC placeholder 0050C2883F00 followed by the second placeholder 121E1234;
    // PreparesTheImageForTheCentral expects them to become the reversed MAC and 00484000. The
    // filler records have a valid checksum: 05+00+10+AA+BB = 0x17A, low byte 0x7A, complement
    // 0x85.
    image << u"S1100000"_s + u"0050C2883F00"_s + u"121E1234"_s + u"000000"_s + u"00"_s;
    for (int i = 2; i < 25; ++i)
        image << u"S1050010AABB85"_s;
    return image;
}

TEST(FirmwareCelora, ReversesTheMacPairs)
{
    EXPECT_EQ(inverterMAC(u"001A2B3C4D5E"_s), kReversedMac);
    // The dashed form is stripped before the call, and then it gives the same result.
    EXPECT_EQ(inverterMAC(QString(u"00-1A-2B-3C-4D-5E"_s).remove(QLatin1Char('-'))), kReversedMac);
}

TEST(FirmwareCelora, ChecksumIsTheComplementOfThePairSum)
{
    // Worked sum: 05+00+00+AA+BB = 0x16A, low byte 0x6A, one's complement 0x95.
    QString line = u"S1050000AABB00"_s;
    ASSERT_TRUE(recomputeSRecordChecksum(line));
    EXPECT_EQ(line, u"S1050000AABB95"_s);

    // 'G' is not hexadecimal, so the line cannot be summed and the call reports failure.
    QString broken = u"S105000GAABB00"_s;
    EXPECT_FALSE(recomputeSRecordChecksum(broken));
}

TEST(FirmwareCelora, PreparesTheImageForTheCentral)
{
    QStringList image = imageWithPlaceholders();
    ASSERT_TRUE(CreateFirmwareCelora(kReversedMac, image));
    // The expected line is built with a dummy checksum and then recomputed, so the test does not
    // hard-code it.
    QString expected = u"S1100000"_s + kReversedMac + u"00484000"_s + u"000000"_s + u"00"_s;
    recomputeSRecordChecksum(expected);
    EXPECT_EQ(image.at(1), expected);
    EXPECT_EQ(image.at(0), u"S00600004844521B"_s);
    EXPECT_EQ(image.at(2), u"S1050010AABB85"_s); // only the MAC line gets a new checksum
}

TEST(FirmwareCelora, RefusesAnImageWithoutTheMac)
{
    RecordingUserInteraction ui;
    QStringList image = imageWithPlaceholders();
    image[1] = u"S1050010AABB85"_s;
    const QStringList original = image;
    EXPECT_FALSE(CreateFirmwareCelora(kReversedMac, image, &ui));
    // A refused image is left exactly as it was given.
    EXPECT_EQ(image, original);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Erro lendo arquivo de firmware.. operação cancelada"_s);

    // Placeholders below line 21 are not replaced, so they do not help either.
    QStringList late = original;
    late[22] = u"S1090000"_s + u"0050C2883F00"_s + u"00"_s;
    EXPECT_FALSE(CreateFirmwareCelora(kReversedMac, late, &ui));

    // Twenty records are too few for the image to be accepted.
    QStringList tooShort = imageWithPlaceholders().mid(0, 20);
    EXPECT_FALSE(CreateFirmwareCelora(kReversedMac, tooShort, &ui));
}

TEST(FirmwareCelora, RefusesACorruptLineBeforeAnythingIsSent)
{
    RecordingUserInteraction ui;
    QStringList image = imageWithPlaceholders();
    image[7] = u"S1050010AABB86"_s; // checksum off by one, not the recomputed line
    const QStringList original = image;
    QString fault;
    EXPECT_FALSE(CreateFirmwareCelora(kReversedMac, image, &ui, &fault));
    EXPECT_EQ(image, original);
    EXPECT_EQ(fault, u"line 8: wrong checksum"_s);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Erro lendo arquivo de firmware.. operação cancelada"_s);
}

TEST(FirmwareCelora, ReadsMajorAndMinor)
{
    const FirmwareVersion v = readFirmwareVersion(u"V1.54"_s);
    EXPECT_TRUE(v.ok);
    EXPECT_EQ(v.major, 1);
    EXPECT_EQ(v.minor, 54);
    EXPECT_FALSE(readFirmwareVersion(u"Vx.54"_s).ok);
    // The test expects a minor of a single digit to be refused.
    EXPECT_FALSE(readFirmwareVersion(u"V1.5"_s).ok);
    EXPECT_EQ(firmwareSystemCode(u"0"_s), 2);
    EXPECT_EQ(firmwareSystemCode(u"1"_s), 3);
    EXPECT_EQ(firmwareSystemCode(u"7"_s), 1);
}

// The firmware service of the cloud simulator (demo seed: version 1.60 of every product)
// on 127.0.0.1, on a thread of its own because the HTTP client blocks.
class FirmwareServiceTest : public ::testing::Test
{
protected:
    // Each test calls start itself so it can pass simulator faults. ASSERT_NO_FATAL_FAILURE at the
    // call site stops the test when the simulator cannot start. The HTTP client gives up after
    // 5000 ms.
    void start(const QStringList &faults = {})
    {
        cloudsim::SimulatorOptions options;
        options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
        options.faults = faults;
        QString error;
        ASSERT_TRUE(m_cloud.start(options, &error)) << error.toStdString();
        auto transport = std::make_shared<HttpSoapTransport>(
            std::make_shared<HttpClient>(std::chrono::milliseconds(5000)));
        m_rio = std::make_unique<hellowsdlPortType>(transport,
                                                    m_cloud.baseUrl() + u"firmware/server.php"_s);
    }

    // The port is released before the simulator stops, so it never outlives the server it
    // addresses.
    void TearDown() override
    {
        m_rio.reset();
        m_cloud.stop();
    }

    CloudSimulatorThread m_cloud;
    std::unique_ptr<hellowsdlPortType> m_rio;
    RecordingUserInteraction ui;
};

TEST_F(FirmwareServiceTest, OffersAPreparedImageOnlyToOlderCentrals)
{
    ASSERT_NO_FATAL_FAILURE(start());
    QStringList image;
    ASSERT_TRUE(
        FirmwareCelora(kReversedMac, 54, 1, 2, u"127.0.0.1"_s, u"demo"_s, *m_rio, image, ui));
    EXPECT_GT(image.size(), 21);
    EXPECT_TRUE(image.join(QString()).contains(kReversedMac));
    EXPECT_FALSE(image.join(QString()).contains(u"0050C2883F00"_s));

    QStringList none;
    // At 1.60 the central is current, so there is no image and no message to the user.
    EXPECT_FALSE(FirmwareCelora(kReversedMac, 60, 1, 2, {}, u"demo"_s, *m_rio, none, ui));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(FirmwareServiceTest, RfTableAndItsFailure)
{
    // The injected fault leaves the first call working and faults the second, as the checks below
    // show.
    ASSERT_NO_FATAL_FAILURE(start({u"gettabelarx=soap-fault:2"_s}));
    QString table;
    EXPECT_TRUE(GetTabelaRX(table, *m_rio, &ui));
    EXPECT_TRUE(rfTableMessage(table).has_value()) << table.toStdString();
    EXPECT_FALSE(GetTabelaRX(table, *m_rio, &ui));
    // On failure the table is cleared and exactly one error message is shown.
    EXPECT_TRUE(table.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Error);
}

TEST_F(FirmwareServiceTest, AFailedCallOffersNothing)
{
    ASSERT_NO_FATAL_FAILURE(start({u"getfirmware=soap-fault"_s}));
    QStringList image;
    EXPECT_FALSE(FirmwareCelora(kReversedMac, 54, 1, 2, {}, u"demo"_s, *m_rio, image, ui));
    EXPECT_TRUE(image.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Error);
}

} // namespace
