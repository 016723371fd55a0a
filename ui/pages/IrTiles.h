/*
 * Declares the tiles of the IR pages: icon tiles bound to a blaster and to a remote control, and a
 * code tile built on TPanelIR rather than TPanelIcon. Each keeps the record pointer it was
 * constructed with and returns it from tileData.
 */
#pragma once

#include "ui/controls/TPanelIR.h"
#include "ui/controls/TPanelIcon.h"

// Forward declarations are enough here because the tiles hold only pointers to these records.
class Tiavs;
class Tiavscanais;
class Tiavsirs;

// The tiles of the IR pages, each bound to its record: every tile event carries it.

class TIAVsGatewayIconPanel final : public TPanelIcon
{
public:
    TIAVsGatewayIconPanel(Tiavs *blaster, QWidget *parent) : TPanelIcon(parent), m_row(blaster) {}
    TIdObject *tileData() const override;

private:
    Tiavs *m_row;
};

class TIAVsCanaisGatewayIconPanel final : public TPanelIcon
{
public:
    TIAVsCanaisGatewayIconPanel(Tiavscanais *remote, QWidget *parent)
        : TPanelIcon(parent), m_row(remote)
    {}
    TIdObject *tileData() const override;

private:
    Tiavscanais *m_row;
};

class TIAVsCanaisIRsGatewayIRPanel final : public TPanelIR
{
public:
    TIAVsCanaisIRsGatewayIRPanel(Tiavsirs *code, QWidget *parent) : TPanelIR(parent), m_row(code) {}
    TIdObject *tileData() const override;

private:
    Tiavsirs *m_row;
};
