#pragma once

#include "model/TIdObject.h"

// The account's feature parameters, downloaded at login; they switch menu entries and
// features on and off. All false until read.
class TParametros : public TIdObject
{
public:
    void Clear();
    // Takes every parameter of another set (records themselves are not copyable).
    void copyFrom(const TParametros &other);

    bool alfa_atualiza_firmware = false;
    bool beta_atualiza_firmware = false;
    bool alfa_firmware_beta = false;
    bool beta_firmware_beta = false;
    bool alfa_substitui_dispositivo = false; // arrives as "alfa_substitui_dispositivos"
    bool beta_substitui_dispositivo = false; // arrives as "beta_substitui_dispositivos"
    bool alfa_substitui_centrais = false;
    bool beta_substitui_centrais = false;
    bool cliente_atualiza_firmware = false;
    bool cliente_atualiza_software = false;
    bool alfa_atualiza_ordem_central = false;
    bool beta_atualiza_ordem_central = false;
};
