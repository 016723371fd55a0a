#pragma once

#include "ui/main/PageTable.h"

// The pages of the desktop program, in tab order, with the steps of the step bar.
PageTable mainPageTable();
