/*
 * Starts the cloud simulator as a child process and learns its address from the first line it
 * prints, then builds an account login the way the program does, against that address.
 */
#include "bench/BenchSupport.h"

#include "cloud/SoapTransport.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

CloudSimulatorProcess::CloudSimulatorProcess(const QString &seedPath, const QStringList &options)
{
    m_process.start(QStringLiteral(KIVO_CLOUDSIM_PATH),
                    QStringList{u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, u":memory:"_s,
                                u"--seed"_s, seedPath} +
                        options);
    QByteArray out;
    // Collects output until a line ends, or until 60 s pass with nothing new to read.
    while (!out.contains('\n') && m_process.waitForReadyRead(60000))
        out += m_process.readAllStandardOutput();
    const auto match =
        QRegularExpression(u"http://([0-9.]+):(\\d+)/"_s).match(QString::fromUtf8(out));
    // Without a match, base stays empty and port 0.
    if (match.hasMatch()) {
        base = match.captured(0);
        port = match.captured(2).toUShort();
    }
}

CloudSimulatorProcess::~CloudSimulatorProcess()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

BenchLogin::BenchLogin(std::shared_ptr<SoapTransport> transport, const QString &serverBase,
                       const QString &programFolder, const QString &user, const QString &password)
    : client(std::move(transport)), view(user, password)
{
    client.setWsdlLocation(serverBase + u"kivosistema/research/webservice.php?wsdl"_s);
    services.programFolder = programFolder;
    services.software_type = u"0"_s;
    // Made last, once services hold the folder and software type.
    login = std::make_unique<AccountLogin>(services, view, session);
}
