#pragma once

#include <QByteArray>
#include <QList>

// Cuts what a central sends on its TCP connection into the lines the monitor records (a
// central ends each line with LF; the stream arrives in pieces of any size). A line that
// grows past MaxLine without its LF is handed on in pieces, so nothing piles up. Used on
// the connection's thread only.
class MonitorLineSplitter
{
public:
    static constexpr qsizetype MaxLine = 4096;

    // The lines completed by these bytes, each with its LF.
    QList<QByteArray> feed(const char *data, qsizetype size);
    // What is left without an LF (the connection has closed); empties the splitter.
    QByteArray takeRest();

private:
    QByteArray m_pending;
};
