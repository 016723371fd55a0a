#pragma once

#include "tools/cloudsim/HttpServer.h"

namespace cloudsim {

struct SeedData;

// The geolocation ("/json"), reverse-geocoding ("/maps/api/geocode/json") and postal-code
// ("/web_cep.php") answers; nullopt when the path is none of them.
std::optional<HttpResponse> answerPublicLookup(const SeedData &seed, const HttpRequest &request);

} // namespace cloudsim
