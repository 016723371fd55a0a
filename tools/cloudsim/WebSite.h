#pragma once

#include "tools/cloudsim/HttpServer.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace cloudsim {

class AccountService;
class AccountStore;

// The entry pages of the account's web configuration site: "login_e_central.php" takes
// client, user, pass, central and lang (query or form body), checks the credentials and
// shows the parameters and the central's name; "painel.php" is the page it leads to.
// A wrong user or password gives an error page.
std::optional<HttpResponse> answerWebSite(const HttpRequest &request, const QString &page,
                                          AccountService &service, AccountStore &store);

// What a site request carried, for the request log: the method, the content type of a
// body, then every field of the query or form body decoded, in the order sent.
nlohmann::ordered_json webSiteRequestFields(const HttpRequest &request);

} // namespace cloudsim
