#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>

#include <optional>

namespace cloudsim {

enum class FaultKind {
    SoapFault, // a SOAP fault answer
    Http500,   // HTTP 500 without a SOAP body
    Delay,     // the normal answer after a delay
    Malformed, // an answer that is not well-formed XML
    Zero       // the answer 0 (an empty text for text operations)
};

struct Fault
{
    QString operation; // "*" matches every operation
    FaultKind kind = FaultKind::SoapFault;
    int delayMs = 0;
    int onlyCall = 0; // 0: every call; N: only the N-th call of the operation
};

// The faults to inject, per operation. Safe to use from several threads.
class FaultPlan
{
public:
    // rule: OP=KIND[:N] with KIND one of soap-fault, http-500, delay-MS, malformed, zero.
    bool add(const QString &rule, QString *error);
    void add(const Fault &fault);
    void clear();
    // Counts the call and answers the fault to apply to it, if any.
    std::optional<Fault> onCall(const QString &operation);

private:
    std::mutex m_mutex;
    QList<Fault> m_faults;
    QHash<QString, int> m_calls;
};

} // namespace cloudsim
