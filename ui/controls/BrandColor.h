#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The colour a strip or tile takes for a software type: "0" the Kivo blue-grey,
// "1" white, anything else no change.
std::optional<QColor> colorForSoftwareType(const QString &sistema);
