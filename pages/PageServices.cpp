/*
 * Maps a device model name to its display name; outside software type "1" every name comes back
 * unchanged.
 */
#include "pages/PageServices.h"

#include "app/Messages.h"

using namespace Qt::StringLiterals;

QString getNome(const QString &nome, const QString &sistema)
{
    if (sistema != u"1"_s)
        return nome;
    if (nome == u"Plug On Off"_s)
        return MSG_CELORA_PLUG;
    if (nome == u"Keypad Dimmer"_s)
        return MSG_CELORA_KPAD_DIMMER;
    if (nome == u"IR Blaster"_s)
        return MSG_CELORA_IR_BLASTER;
    return nome;
}
