#pragma once

#include <QMutex>

#include <ostream>
#include <string>

// Progress of long kivoctl work, always on stderr so that stdout keeps only the JSON
// result. On a terminal one bar is redrawn in place; otherwise plain lines are printed,
// one per tenth of the work (one per step when there are few) and the last step at the end. Steps
// may come from any thread.
class ProgressReporter
{
public:
    // terminal: draw a bar; by default when stderr is a terminal.
    explicit ProgressReporter(std::string label, int total);
    ProgressReporter(std::string label, int total, std::ostream &out, bool terminal);
    ~ProgressReporter();

    ProgressReporter(const ProgressReporter &) = delete;
    ProgressReporter &operator=(const ProgressReporter &) = delete;

    // One more step done; detail names it (a device, a command).
    void step(const std::string &detail = {});
    // Ends the bar's line; the destructor does it too.
    void finish();

private:
    void print(const std::string &detail);

    std::string m_label;
    int m_total;
    std::ostream &m_out;
    bool m_terminal;
    QMutex m_mutex;
    int m_done = 0;
    int m_lastTenth = -1;
    int m_printed = 0; // the step of the last plain line
    bool m_drawn = false;
    bool m_finished = false;
};
