/*
 * Resets and copies the twelve feature flags of a parameter set. Both methods name every flag one
 * by one, so a flag added to the header needs a line in each, or it keeps a stale value on Clear()
 * and is lost on copyFrom().
 */
#include "model/TParametros.h"

// Only the flags go back to false; id and modificado are kept.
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

// Copies the flags alone: id and modificado stay this record's own, so copying a set onto itself
// changes nothing.
void TParametros::copyFrom(const TParametros &from)
{
    alfa_atualiza_firmware = from.alfa_atualiza_firmware;
    beta_atualiza_firmware = from.beta_atualiza_firmware;
    alfa_firmware_beta = from.alfa_firmware_beta;
    beta_firmware_beta = from.beta_firmware_beta;
    alfa_substitui_dispositivo = from.alfa_substitui_dispositivo;
    beta_substitui_dispositivo = from.beta_substitui_dispositivo;
    alfa_substitui_centrais = from.alfa_substitui_centrais;
    beta_substitui_centrais = from.beta_substitui_centrais;
    cliente_atualiza_firmware = from.cliente_atualiza_firmware;
    cliente_atualiza_software = from.cliente_atualiza_software;
    alfa_atualiza_ordem_central = from.alfa_atualiza_ordem_central;
    beta_atualiza_ordem_central = from.beta_atualiza_ordem_central;
}
