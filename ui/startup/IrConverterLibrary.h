#pragma once

#include <QString>

// File name of the IR signal converter library beside the program.
inline constexpr char irConverterLibraryName[] = "libuniir.so";

// Writes the converter library shipped inside the program (source: a resource path)
// into folder when it is not there yet; an existing file is never replaced. False when
// the file is missing and could not be written.
bool extractIrConverterLibrary(const QString &source, const QString &folder);
