#pragma once

#include "tests/support/TestPaths.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

// The cloud simulator as a separate process on 127.0.0.1 with a database in memory,
// seeded with the demo accounts unless another seed is given. base is its address
// ("http://127.0.0.1:PORT/"), empty when it did not start.
class CloudSimProcess
{
public:
    explicit CloudSimProcess(const QString &seed = TestPaths::dataDir() +
                                                   QStringLiteral("/seed/demo.json"),
                             const QStringList &more = {})
    {
        m_process.start(TestPaths::buildDir() + QStringLiteral("/tools/cloudsim/kivo-cloudsim"),
                        QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                    QStringLiteral("--db"), QStringLiteral(":memory:"),
                                    QStringLiteral("--seed"), seed} +
                            more);
        QByteArray out;
        while (!out.contains('\n') && m_process.waitForReadyRead(20000))
            out += m_process.readAllStandardOutput();
        const auto match =
            QRegularExpression(QStringLiteral("(http://\\S+/)")).match(QString::fromUtf8(out));
        if (match.hasMatch())
            base = match.captured(1);
    }
    ~CloudSimProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    CloudSimProcess(const CloudSimProcess &) = delete;
    CloudSimProcess &operator=(const CloudSimProcess &) = delete;

    QString base;

private:
    QProcess m_process;
};
