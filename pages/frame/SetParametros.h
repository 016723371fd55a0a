#pragma once

class TParametros;

// Which entries of the pop-up menus the account's feature parameters and the full
// mode show.
struct MenuVisibility
{
    bool pmiAtualizarFirmware = false;
    bool pmiSubstituirdispositivo = false;
    bool pmiSubstituirMVX = false;
    bool pmiAlterarIDCentral = false;
    bool pmiSubstituircentral = false;
};

MenuVisibility SetParametros(const TParametros &p, bool VersaoFull);
