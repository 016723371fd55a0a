#pragma once

#include "tools/cloudsim/ServiceResult.h"

namespace cloudsim {

struct SeedData;
struct SoapCall;

// getfirmware answers the seeded image of the product when the reported version is older
// than the seeded one, otherwise an empty text; gettabelarx answers the seeded RF table.
ServiceResult callFirmwareService(const SeedData &seed, const SoapCall &call);

} // namespace cloudsim
