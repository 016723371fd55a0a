/*
 * Reads the test folders from environment variables the runner sets; an unset variable gives an
 * empty path, so dataDir() is then "/data".
 */
#include "tests/support/TestPaths.h"

#include <QtGlobal>

namespace TestPaths {

QString sourceDir()
{
    return qEnvironmentVariable("KIVO_SOURCE_DIR");
}
QString programDir()
{
    return qEnvironmentVariable("KIVO_PROGRAM_DIR");
}
QString buildDir()
{
    return qEnvironmentVariable("KIVO_BUILD_DIR");
}
QString dataDir()
{
    return sourceDir() + QStringLiteral("/data");
}

} // namespace TestPaths
