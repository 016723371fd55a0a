#pragma once

#include <QString>

#include <functional>

class UserInteraction;
struct RunState;

// The account service's user id for a name and password; raises on a service failure.
using GetUsuarioId = std::function<int(const QString &nome, const QString &senha)>;

// Enter in the administrator-code dialog: checks the code as the password of the user
// "root" and toggles the full mode when the service knows it. Answers whether the dialog
// closes (it stays open only after a service failure).
bool checkAdminCode(const QString &code, const GetUsuarioId &get_usuario_id, RunState &state,
                    UserInteraction &ui);
