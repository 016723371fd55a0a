#pragma once

// Development aid for the demo and the tests: when the environment variable
// KIVO_SCREENSHOT names a file, the first visible top-level window is saved
// there as a picture once start-up has settled, and the program exits.
namespace ScreenshotOnStart {
void arm(int delayMs = 3000);
}
