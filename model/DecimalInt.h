#pragma once

#include <QStringView>

#include <optional>

// Reads a decimal 32-bit integer with an optional sign ("-12", "+7", "02"). Anything
// else (blanks, hexadecimal, an empty text, a value outside the 32-bit range) gives
// nothing.
std::optional<int> parseDecimalInt(QStringView text);
