/*
 * Turns the numbers stored in a central's records into report words. Free functions map load
 * types, speeds, radio equipment kinds, dimmer kinds and schedules to text. CentralWords indexes
 * one central's live loads, IR channels and scenes by id, so keypad keys and scene steps can be
 * written by name. Unknown codes fall back to their number, and an id that no longer points to a
 * live record gives a not-found text.
 */
#include "report/ReportWording.h"

#include "app/Messages.h"
#include "model/EstruturaDeDados.h"

using namespace Qt::StringLiterals;

namespace {

// Device type of the central's radio-motor transmitter and the commands its channels take.
constexpr int kRadioTransmitter = 10;
// Radio-motor channel values that become up, down and stop steps; any other value on such a
// channel is written as a level.
constexpr int kRadioUp = 250;
constexpr int kRadioDown = 251;
constexpr int kRadioStop = 252;
// Scene step kinds other than a load action.
constexpr int kPauseStep = 101;
constexpr int kIrStep = 4;
// A schedule field that matches every value.
constexpr int kAny = 254;

template <class T>
bool live(const T *record)
{
    return record && record->id >= 0;
}

QString scheduleField(int value)
{
    // 254 in a schedule field reads as the any-value word; every other value reads as its number.
    return value == kAny ? REL_QUALQUER : QString::number(value);
}

QString twoDigits(int value)
{
    // Pads hours and minutes to two digits (7 gives 07); 254 gives ** so a time like **:30 stays
    // readable.
    return value == kAny ? u"**"_s : u"%1"_s.arg(value, 2, 10, QLatin1Char('0'));
}

// The name of the first IR code with this id over every remote control of the channel's
// blaster, as the central is told which key to play; a dash when there is none.
QString irKeyName(const Tiavscanais &channel, int codeId)
{
    const Tiavs *blaster = channel.iav_pai;
    // Without a parent blaster there is no list to search, so a dash is returned.
    if (!blaster)
        return u"—"_s;
    // Channels and codes are searched in list order with no live check, and the first code whose
    // id matches wins.
    for (const Tiavscanais *other : blaster->liavscanais) {
        for (const Tiavsirs *code : other->liavsirs) {
            if (code->id == codeId)
                return code->nome;
        }
    }
    return u"—"_s;
}

} // namespace

namespace ReportWording {

QString loadType(int tipo)
{
    switch (tipo) {
    case 1:
        return REL_CARGA_LIGA_DESLIGA;
    case 2:
        return REL_CARGA_DIMERIZAVEL;
    default:
        return QString::number(tipo);
    }
}

QString speed(int dimmingSpeed)
{
    switch (dimmingSpeed) {
    case -1:
        return {};
    case 1:
        return MSG_VEL_DIM_RAPIDA;
    case 2:
        return MSG_VEL_DIM_NORMAL;
    case 3:
        return MSG_VEL_DIM_LENTA;
    case 4:
        return MSG_VEL_DIM_MUITO_LENTA;
    default:
        return QString::number(dimmingSpeed);
    }
}

QString radioEquipment(int tipoEquipamentoMvx)
{
    switch (tipoEquipamentoMvx) {
    case 0:
    case 1:
        return REL_MVX_CORTINA;
    case 32:
        return REL_MVX_TOMADA;
    case 33:
        return REL_MVX_LAMPADA;
    case 34:
        return REL_MVX_CONTROLADOR;
    case 64:
        return REL_MVX_DIMMER;
    default:
        return QString::number(tipoEquipamentoMvx);
    }
}

QString dimmerKind(int offset, int range, const std::vector<DimmerCatalogueRow> &catalogue)
{
    // The first catalogue row matching both offset and range wins; the match is exact, so a load
    // that fits no row gets an empty kind.
    for (const DimmerCatalogueRow &row : catalogue) {
        if (row.offset == offset && row.range == range)
            return row.nome;
    }
    return {};
}

QString schedule(const Tcenas &scene)
{
    // Only agendamento 1 counts as scheduled; any other value gives an empty text.
    if (scene.agendamento != 1)
        return {};
    return REL_AGENDA.arg(twoDigits(scene.hora) + u':' + twoDigits(scene.minuto),
                          scheduleField(scene.semana), scheduleField(scene.dia),
                          scheduleField(scene.mes));
}

} // namespace ReportWording

CentralWords::CentralWords(const TCentral &central, const TabelaCenas *userScenes)
{
    for (const TDispositivos *device : central.ldispositivos) {
        if (!live(device))
            continue;
        for (const TCargas *load : device->lcargas) {
            // When ids repeat, the first live record found keeps the slot; records with a negative
            // id, or under a device or blaster with one, never get in.
            if (live(load) && !m_loads.contains(load->id))
                m_loads.insert(load->id, load);
        }
    }
    for (const Tiavs *blaster : central.liavs) {
        if (!live(blaster))
            continue;
        for (const Tiavscanais *channel : blaster->liavscanais) {
            if (live(channel) && !m_irChannels.contains(channel->id))
                m_irChannels.insert(channel->id, channel);
        }
    }
    for (const Tcenas *scene : central.lcenas) {
        if (live(scene) && !m_scenes.contains(scene->id))
            m_scenes.insert(scene->id, scene);
    }
    // With a null userScenes the user map stays empty, and keys are matched against the central's
    // own scenes only.
    if (userScenes) {
        for (const Tcenas *scene : *userScenes) {
            if (live(scene) && !m_userScenes.contains(scene->id))
                m_userScenes.insert(scene->id, scene);
        }
    }
}

QString CentralWords::step(const Tcenascargasblocos &block) const
{
    // Pause steps are checked first and write valor as the pause; IR steps read carga_ou_canal_id
    // as a channel id and valor as a code id.
    if (block.blocos_id == kPauseStep)
        return REL_PASSO_PAUSA.arg(block.valor);
    if (block.blocos_id == kIrStep) {
        const Tiavscanais *channel = m_irChannels.value(block.carga_ou_canal_id);
        if (!channel)
            return REL_ITEM_INEXISTENTE;
        // The key is looked for over every remote control of the blaster, as the central
        // is told.
        return REL_PASSO_IR.arg(channel->nome, irKeyName(*channel, block.valor));
    }
    const TCargas *load = m_loads.value(block.carga_ou_canal_id);
    if (!load)
        return REL_ITEM_INEXISTENTE;
    const TDispositivos *device = load->dispositivo_pai;
    // On a channel of the radio transmitter, values 250, 251 and 252 become up, down and stop;
    // other values fall through to the level text.
    if (device && device->tipo == kRadioTransmitter) {
        switch (block.valor) {
        case kRadioUp:
            return REL_PASSO_SUBIR.arg(load->nome);
        case kRadioDown:
            return REL_PASSO_DESCER.arg(load->nome);
        case kRadioStop:
            return REL_PASSO_PARAR.arg(load->nome);
        default:
            break;
        }
    }
    return REL_PASSO_NIVEL.arg(load->nome, QString::number(block.valor));
}

QString CentralWords::keyFunction(const Tkeypadkey &key) const
{
    // funcao 0 means no function; any other value is a scene id, looked up in the central's scenes
    // before the user scenes, so an id present in both reads as the central's scene.
    if (key.funcao == 0)
        return REL_SEM_FUNCAO;
    const Tcenas *scene = m_scenes.value(key.funcao);
    if (!scene)
        scene = m_userScenes.value(key.funcao);
    return scene ? scene->nome : REL_CENA_INEXISTENTE;
}
