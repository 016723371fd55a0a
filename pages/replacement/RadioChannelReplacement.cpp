/*
 * Sends the radio commands for one channel record being replaced: pairing, unpairing and a
 * movement test go to the central of the channel's transmitter, and the texts and picture of its
 * wizard follow the channel's equipment type.
 */
#include "pages/replacement/RadioChannelReplacement.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "lan/CentralCommands.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"

using namespace Qt::StringLiterals;

namespace {

// The same test command codes as the radio motors page uses.
constexpr int Up = 250;
constexpr int Down = 251;
constexpr int Stop = 252;

} // namespace

RadioChannelReplacement::RadioChannelReplacement(PageServices services, TCargas *carga)
    : m_services(std::move(services)), m_carga(carga)
{}

QString RadioChannelReplacement::ip() const
{
    // Empty without a channel, a transmitter or its central.
    const TDispositivos *transmitter = m_carga ? m_carga->dispositivo_pai : nullptr;
    return transmitter && transmitter->central_pai ? transmitter->central_pai->IP : QString();
}

RadioChannelReplacement::Texts RadioChannelReplacement::texts() const
{
    // Without a channel the type is -1 and the texts are empty; types 0 and 1 share the curtain
    // texts, while 32 and 33 share their texts and differ only in the picture.
    switch (m_carga ? m_carga->tipo_equipamento_mvx : -1) {
    case 0:
    case 1:
        return {ORV_CAD_DESC_1, ORV_CAD_DESC_2, u"celo_img_orv_cad_desc"_s};
    case 32:
        return {ORV_CAD_DESC_PLUG_LAMP, ORV_CAD_DESC_PLUG_LAMP_2, u"celo_img_orv_cad_desc_plug"_s};
    case 33:
        return {ORV_CAD_DESC_PLUG_LAMP, ORV_CAD_DESC_PLUG_LAMP_2, u"celo_img_orv_cad_desc_light"_s};
    case 34:
        return {ORV_CAD_DESC_CONTROLLER, ORV_CAD_DESC_CONTROLLER_2,
                u"celo_img_orv_cad_desc_microcontroller"_s};
    default:
        return {};
    }
}

QString RadioChannelReplacement::deletingTitle() const
{
    return LB_DELETANDO_O + u' ' + (m_carga ? m_carga->nome : QString());
}

// The unpairing sends the same command as the pairing.
void RadioChannelReplacement::unpairOk()
{
    if (m_carga)
        m_services.link.sendCommand(CentralCommands::mvxMotor(m_carga->canal), ip());
}

void RadioChannelReplacement::runMovementTest()
{
    if (!m_carga)
        return;
    const int canal = m_carga->canal;
    // Up, stop, then down, with a pause after the first two; no stop follows the last command.
    m_services.link.sendCommand(CentralCommands::mvxTest(canal, Up), ip());
    m_services.pacer.wait(MovementPauseMs);
    m_services.link.sendCommand(CentralCommands::mvxTest(canal, Stop), ip());
    m_services.pacer.wait(MovementPauseMs);
    m_services.link.sendCommand(CentralCommands::mvxTest(canal, Down), ip());
}

void RadioChannelReplacement::pairOk()
{
    if (!m_carga)
        return;
    // Unlike the unpairing, a pause follows the pairing.
    m_services.link.sendCommand(CentralCommands::mvxMotor(m_carga->canal), ip());
    m_services.pacer.wait(PairCloseMs);
}
