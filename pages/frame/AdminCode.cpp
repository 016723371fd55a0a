/*
 * Checks the administrator code as the password of "root" through the given lookup, and toggles
 * the full mode when the lookup returns a nonzero id.
 */
#include "pages/frame/AdminCode.h"

#include "app/Messages.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"

#include <exception>

using namespace Qt::StringLiterals;

bool checkAdminCode(const QString &code, const GetUsuarioId &get_usuario_id, RunState &state,
                    UserInteraction &ui)
{
    const QString senha = code.trimmed();
    if (senha.isEmpty())
        return true;
    int id = 0;
    try {
        id = get_usuario_id(u"root"_s, senha);
    } catch (const std::exception &) {
        ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
        return false;
    }
    // An id of 0 means the code was not accepted: the user is told and the dialog still closes.
    if (id == 0) {
        ui.showMessage(MSG_ADMIN_NAO_LIBERADO, MessageIcon::Error);
        return true;
    }
    bool &full = state.VersaoFull;
    // The message is chosen before the toggle, so while full mode is on the message for the client
    // mode is shown.
    ui.showMessage(full ? MSG_CLIENT_LIBERADO : MSG_ADMIN_LIBERADO, MessageIcon::Warning);
    full = !full;
    return true;
}
