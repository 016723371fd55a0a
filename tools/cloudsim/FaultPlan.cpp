/*
 * Parses fault rules into a list and, for each SOAP call, counts calls per operation and picks the
 * first rule that applies. One mutex guards both the list and the counters, so add, clear and
 * onCall can run from different threads.
 */
#include "tools/cloudsim/FaultPlan.h"

#include <mutex>

using namespace Qt::StringLiterals;

namespace cloudsim {

bool FaultPlan::add(const QString &rule, QString *error)
{
    const qsizetype equals = rule.indexOf(u'=');
    // Rejects a rule with no '=' or with nothing before it.
    if (equals <= 0) {
        *error = u"fault \"%1\": expected OP=KIND[:N]"_s.arg(rule);
        return false;
    }
    Fault fault;
    fault.operation = rule.left(equals);
    QString kind = rule.mid(equals + 1);
    // "getfirmware=delay-500:2" gives operation getfirmware and kind delay with 500 ms, applied
    // only on the second call.
    const qsizetype colon = kind.indexOf(u':');
    if (colon >= 0) {
        bool ok = false;
        fault.onlyCall = kind.mid(colon + 1).toInt(&ok);
        if (!ok || fault.onlyCall < 1) {
            *error = u"fault \"%1\": N must be a positive number"_s.arg(rule);
            return false;
        }
        kind = kind.left(colon);
    }
    if (kind == "soap-fault"_L1) {
        fault.kind = FaultKind::SoapFault;
    } else if (kind == "http-500"_L1) {
        fault.kind = FaultKind::Http500;
    } else if (kind == "malformed"_L1) {
        fault.kind = FaultKind::Malformed;
    } else if (kind == "zero"_L1) {
        fault.kind = FaultKind::Zero;
    } else if (kind.startsWith("delay-"_L1)) {
        bool ok = false;
        fault.kind = FaultKind::Delay;
        // Six characters is the length of "delay-".
        fault.delayMs = kind.mid(6).toInt(&ok);
        if (!ok || fault.delayMs < 0) {
            *error = u"fault \"%1\": delay-MS needs a number of milliseconds"_s.arg(rule);
            return false;
        }
    } else {
        *error =
            u"fault \"%1\": unknown kind (soap-fault, http-500, delay-MS, malformed, zero)"_s.arg(
                rule);
        return false;
    }
    add(fault);
    return true;
}

void FaultPlan::add(const Fault &fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.append(fault);
}

void FaultPlan::clear()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    // Call counts are reset too, so N-th-call rules count again from the next call.
    m_calls.clear();
}

std::optional<Fault> FaultPlan::onCall(const QString &operation)
{
    std::lock_guard lock(m_mutex);
    // Counts start at 1 for the first call of an operation.
    const int call = ++m_calls[operation];
    // Rules are tried in the order they were added and the first match wins, so an earlier "*"
    // rule hides later rules for the same call.
    for (const Fault &fault : std::as_const(m_faults)) {
        if (fault.operation != operation && fault.operation != "*"_L1)
            continue;
        // A rule with N applies to that single call only; later calls pass through.
        if (fault.onlyCall == 0 || fault.onlyCall == call)
            return fault;
    }
    return std::nullopt;
}

} // namespace cloudsim
