#include "model/TParametros.h"

void TParametros::Clear()
{
    alfa_atualiza_firmware = false;
    beta_atualiza_firmware = false;
    alfa_firmware_beta = false;
    beta_firmware_beta = false;
    alfa_substitui_dispositivo = false;
    beta_substitui_dispositivo = false;
    alfa_substitui_centrais = false;
    beta_substitui_centrais = false;
    cliente_atualiza_firmware = false;
    cliente_atualiza_software = false;
    alfa_atualiza_ordem_central = false;
    beta_atualiza_ordem_central = false;
}
