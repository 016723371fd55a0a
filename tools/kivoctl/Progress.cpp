/*
 * Shows the progress of a counted job on one output stream. step raises the done count under a
 * mutex and print renders it, either as a bar redrawn in place or as percentage lines. finish,
 * which the destructor also calls, ends the bar's line or prints the final count when its line was
 * skipped.
 */
#include "tools/kivoctl/Progress.h"

#include <QMutexLocker>

#include <algorithm>
#include <iostream>

#include <unistd.h>

namespace {

constexpr int kBarWidth = 30;
// With up to this many steps every step gets its own plain line.
constexpr int kStepLinesUpTo = 20;

} // namespace

ProgressReporter::ProgressReporter(std::string label, int total)
    : ProgressReporter(std::move(label), total, std::cerr, isatty(STDERR_FILENO) == 1)
{}

ProgressReporter::ProgressReporter(std::string label, int total, std::ostream &out, bool terminal)
    : m_label(std::move(label)), m_total(std::max(total, 1)), m_out(out), m_terminal(terminal)
{}

ProgressReporter::~ProgressReporter()
{
    finish();
}

void ProgressReporter::step(const std::string &detail)
{
    QMutexLocker lock(&m_mutex);
    if (m_finished)
        return;
    // A plan that fell short grows rather than showing more than 100%.
    m_total = std::max(m_total, ++m_done);
    print(detail);
}

void ProgressReporter::print(const std::string &detail)
{
    const int percent = m_done * 100 / m_total;
    if (m_terminal) {
        const int filled = m_done * kBarWidth / m_total;
        // The bar starts with a carriage return, and the escape sequence after the count clears
        // any leftover characters from a longer earlier line.
        m_out << "\r" << m_label << " [" << std::string(filled, '#')
              << std::string(kBarWidth - filled, ' ') << "] " << m_done << "/" << m_total
              << "\x1b[K" << std::flush;
        m_drawn = true;
        return;
    }
    const int tenth = percent / 10;
    // With a total of 50, steps 1 to 4 give 2% to 8%, which is tenth 0, so only step 1 prints
    // because m_lastTenth starts at -1. Step 5 gives 10%, which is tenth 1, and prints.
    if (m_total > kStepLinesUpTo && tenth == m_lastTenth)
        return;
    m_lastTenth = tenth;
    m_printed = m_done;
    m_out << m_label << ": " << m_done << "/" << m_total << " (" << percent << "%)";
    if (!detail.empty())
        m_out << " " << detail;
    m_out << std::endl;
}

void ProgressReporter::finish()
{
    QMutexLocker lock(&m_mutex);
    if (m_finished)
        return;
    m_finished = true;
    if (m_drawn)
        m_out << "\n" << std::flush;
    else if (m_done > 0 && m_printed != m_done)
        m_out << m_label << ": " << m_done << "/" << m_total << " (" << m_done * 100 / m_total
              << "%)" << std::endl;
}
