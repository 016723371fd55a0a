#include "pages/frame/SetParametros.h"

#include "model/TParametros.h"

MenuVisibility SetParametros(const TParametros &p, bool VersaoFull)
{
    MenuVisibility menus;
    menus.pmiAtualizarFirmware = p.alfa_atualiza_firmware;
    // Outside the full mode a firmware update also needs the client's permission.
    if (p.alfa_atualiza_firmware && !VersaoFull)
        menus.pmiAtualizarFirmware = p.cliente_atualiza_firmware;
    menus.pmiSubstituirdispositivo = p.alfa_substitui_dispositivo;
    menus.pmiSubstituirMVX = p.alfa_substitui_dispositivo;
    menus.pmiAlterarIDCentral = p.alfa_atualiza_ordem_central;
    menus.pmiSubstituircentral = VersaoFull;
    return menus;
}
