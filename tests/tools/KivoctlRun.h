#pragma once

#include "tests/support/TestPaths.h"

#include <QProcess>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <string>

// One run of the built kivoctl: its exit code (-1 when it crashed or hung), its output,
// and that output read as JSON when the run succeeded.
struct ToolRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
    nlohmann::ordered_json json;
};

// environment: variables set for this run on top of the test's own.
inline ToolRun runKivoctl(const QStringList &arguments, int timeoutMs = 60000,
                          const QProcessEnvironment &environment = {})
{
    QProcess process;
    if (!environment.isEmpty()) {
        QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
        all.insert(environment);
        process.setProcessEnvironment(all);
    }
    process.start(TestPaths::programDir() + QStringLiteral("/kivoctl"), arguments);
    process.waitForFinished(timeoutMs);
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    if (run.exitCode == 0)
        run.json = nlohmann::ordered_json::parse(run.out, nullptr, false);
    return run;
}
