#pragma once

#include "ui/TImageListIcon.h"

// The account's icon pictures that a login reads: the general list (IR codes), and the
// lists of the radio motors, dimmers and on/off loads.
struct PictureLists
{
    TImageListIcon imageList;
    TImageListIcon imageListCortina;
    TImageListIcon imageListDimmer;
    TImageListIcon imageListOnOff;
};
