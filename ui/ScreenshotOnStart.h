#pragma once

#include <functional>

// Development aid for the demo and the tests: when the environment variable
// KIVO_SCREENSHOT names a file, the first visible top-level window is saved there as a
// picture once start-up has settled, and the program is asked to end through `exit`
// (with 0 when the picture was saved). The caller's `exit` must end the program also when
// it is asked before the message loop runs.
namespace ScreenshotOnStart {
void arm(std::function<void(int code)> exit, int delayMs = 3000);
}
