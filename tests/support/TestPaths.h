#pragma once

#include <QString>

// Folders the test runner passes in through the environment.
namespace TestPaths {
QString sourceDir();  // the repository
QString programDir(); // the laid-out program folder of the build
QString buildDir();
QString dataDir(); // sourceDir() + "/data"
} // namespace TestPaths
