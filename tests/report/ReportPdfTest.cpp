/*
 * Renders the installation report to PDF for the ReportAccount data and reads it back with
 * poppler's command-line tools: pdftotext for the text checks and pdftoppm for page images. SetUp
 * points the program folder at the test program directory and builds the account. options() fixes
 * the account user, generation time, brand for a software type, icon folder and one dimmer
 * profile. The tests check names present and secrets absent in two languages, each brand's band
 * colour, and that an unwritable path yields an error text.
 */
#include "app/BrandImages.h"
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "model/EstruturaDeDados.h"
#include "report/InstallationReport.h"
#include "tests/report/ReportAccount.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The text of a PDF in the order it was drawn (a table cell's lines stay together), every run
// of white space made one blank.
QString pdfText(const QString &path)
{
    QProcess process;
    // -raw keeps the order the text was drawn in, and "-" sends it to standard output; if the tool
    // is missing or reads nothing, the empty result trips the check in the first test.
    process.start(u"pdftotext"_s, {u"-raw"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    process.waitForFinished(30000);
    // simplified() collapses line breaks into blanks, so expectations spanning a wrapped cell line
    // still match.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

class ReportPdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trailing slash lets programFile build paths such as the icon folder directly under
        // it.
        setProgramFolder(TestPaths::programDir() + u"/"_s);
        db = ReportAccount::make();
        for (const TCentral *central : db->lcentrais)
            centrals.append(central);
    }
    // Each test loads a message language with TranslateMessages, so the messages are cleared after
    // it.
    void TearDown() override { ClearMessages(); }

    ReportOptions options(const QString &softwareType) const
    {
        ReportOptions o;
        o.accountUser = u"instalador"_s;
        o.generatedAt = QDateTime(QDate(2025, 3, 14), QTime(9, 26));
        // The brand is chosen from the software type and the brand pictures in the start-up
        // settings.
        o.brand = reportBrandFor(softwareType, BrandImages(readStartupSettings().brandPictures));
        o.iconFolder = programFile(u"images/icones/"_s);
        o.dimmers = {{1, u"LED dimerizável"_s, 20, 200}};
        return o;
    }

    QTemporaryDir folder;
    std::unique_ptr<TBancoDados> db;
    QList<const TCentral *> centrals;
};

} // namespace

// In both languages the report names everything installed, and no secret: not the
// account's password, not the camera's login (nor its stream address, which holds it),
// not the access interface's user codes or whose they are.
TEST_F(ReportPdfTest, NamesEverythingInstalledAndNoSecret)
{
    const QStringList names{u"Casa <Teste> & Cia"_s,
                            u"00-11-22-33-44-55"_s,
                            u"10.87.60.10"_s,
                            u"V3.10"_s,
                            u"Transmissor RF"_s,
                            u"Cortina Office"_s,
                            u"Luz Fiesta"_s,
                            u"Keypad Sala"_s,
                            u"Spot Sala"_s,
                            u"Pendente Copa"_s,
                            u"LED dimerizável"_s,
                            u"Acesso Portão"_s,
                            u"IR Blaster Sala"_s,
                            u"TV Quarto"_s,
                            u"Som Varanda"_s,
                            u"Power"_s,
                            u"Mute"_s,
                            u"Play"_s,
                            u"Cinema"_s,
                            u"Manhã"_s,
                            u"Boa noite"_s,
                            u"Câmera Garagem"_s,
                            u"192.168.5.20"_s,
                            u"AA:BB:CC:DD:EE:01"_s,
                            u"instalador"_s,
                            u"MVX Orvin"_s};
    // Besides the header's secrets, the stream address prefix and the deleted device's name must
    // never appear.
    QStringList secrets{ReportAccount::accountPassword,
                        ReportAccount::cameraUser,
                        ReportAccount::cameraPassword,
                        ReportAccount::codeOwner,
                        u"rtsp:"_s,
                        u"Dispositivo Apagado"_s};
    for (const QString &code : ReportAccount::userCodes)
        secrets.append(code);

    // Language 0 and language 1 each bring their own title, counts, level and time wording and
    // date format.
    const struct
    {
        quint16 language;
        QStringList words;
    } languages[] = {
        {0,
         {u"Relatório da instalação"_s, u"Códigos de usuário cadastrados: 3"_s,
          u"Spot Sala: nível 30"_s, u"Às 07:05"_s, u"14/03/2025 09:26"_s}},
        {1,
         {u"Installation report"_s, u"User codes registered: 3"_s, u"Spot Sala: level 30"_s,
          u"At 07:05"_s, u"2025-03-14 09:26"_s}},
    };
    for (const auto &language : languages) {
        ASSERT_TRUE(TranslateMessages(language.language));
        const QString pdf = folder.filePath(u"report-%1.pdf"_s.arg(language.language));
        // An empty string from writeInstallationReport means the file was written.
        ASSERT_EQ(writeInstallationReport(*db, centrals, options(u"0"_s), pdf), QString());
        const QString text = pdfText(pdf);
        ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
        for (const QString &name : names + language.words)
            EXPECT_TRUE(text.contains(name)) << name.toStdString();
        for (const QString &secret : secrets)
            EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
    }
}

// The first pages of both brands' reports, as pictures for review; each page carries the
// brand's band at its top.
TEST_F(ReportPdfTest, BothBrandsLookTheirOwn)
{
    ASSERT_TRUE(TranslateMessages(0));
    const QString shots = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(shots);
    for (const auto &[type, name, band] : {std::tuple{u"0"_s, u"kivo"_s, QColor(0x26, 0x34, 0x41)},
                                           {u"1"_s, u"celora"_s, QColor(Qt::white)}}) {
        const QString pdf = folder.filePath(name + u".pdf"_s);
        ASSERT_EQ(writeInstallationReport(*db, centrals, options(type), pdf), QString());
        const QString prefix = shots + u"/report-"_s + name;
        // Renders pages 1 to 3 at 80 dpi as PNG files named after the prefix with the page number.
        QProcess::execute(u"pdftoppm"_s, {u"-r"_s, u"80"_s, u"-f"_s, u"1"_s, u"-l"_s, u"3"_s,
                                          u"-png"_s, pdf, prefix});
        for (int page = 1; page <= 3; ++page) {
            const QImage image(prefix + u"-%1.png"_s.arg(page));
            ASSERT_FALSE(image.isNull()) << name.toStdString() << " page " << page;
            // Between the logo and the titles, the band's own colour.
            EXPECT_EQ(image.pixelColor(image.width() / 2, 12), band) << name.toStdString();
        }
    }
}

TEST_F(ReportPdfTest, AFileThatCannotBeWrittenIsReported)
{
    ASSERT_TRUE(TranslateMessages(1));
    // The folder "missing" is never created, so the write must fail, return an error text and
    // leave no file behind.
    const QString pdf = folder.filePath(u"missing/report.pdf"_s);
    EXPECT_NE(writeInstallationReport(*db, centrals, options(u"0"_s), pdf), QString());
    EXPECT_FALSE(QFile::exists(pdf));
}
