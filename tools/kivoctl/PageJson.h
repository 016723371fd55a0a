#pragma once

#include <nlohmann/json.hpp>

class TCameraJSONRecognized;
class TCentral;
class TDispositivos;

// Records of the centrals and devices pages as JSON, fields named as in the account
// database.
nlohmann::ordered_json deviceJson(const TDispositivos &device);
nlohmann::ordered_json centralJson(const TCentral &central);
nlohmann::ordered_json cameraJson(const TCameraJSONRecognized &camera);
