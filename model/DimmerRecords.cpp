/*
 * Restores "no kind chosen": id 0, no name, offset 254, range 0.
 */
#include "model/DimmerRecords.h"

void TPropriedadeDimmer::Clear()
{
    FID = 0;
    FNOME.clear();
    FOFFSET = 254;
    FRANGE = 0;
}
