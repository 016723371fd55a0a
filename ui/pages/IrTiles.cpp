/*
 * Each IR tile returns the record it was built with, so every tile event carries that blaster,
 * remote control or IR code.
 */
#include "ui/pages/IrTiles.h"

#include "model/IrBlasterRecords.h"

TIdObject *TIAVsGatewayIconPanel::tileData() const
{
    return m_row;
}

TIdObject *TIAVsCanaisGatewayIconPanel::tileData() const
{
    return m_row;
}

TIdObject *TIAVsCanaisIRsGatewayIRPanel::tileData() const
{
    return m_row;
}
