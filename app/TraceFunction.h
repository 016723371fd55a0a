#pragma once

#include <QString>

#include <functional>

// Where the diagnostic trace lines go: the program broadcasts them on the LAN, kivoctl
// writes them to its error output, tests keep them. The one type every part that traces
// is given.
using TraceFunction = std::function<void(const QString &line)>;
