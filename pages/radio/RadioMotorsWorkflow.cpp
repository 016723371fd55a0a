/*
 * Drives the radio motors page: it adds, pairs, tests, unpairs and deletes the channels of the
 * session's current device. Commands go over the central link to that device's parent central, or
 * else to the session's current central. Pairing first asks the transmitter and waits for an
 * answer, and only then sends the pairing; the test step afterwards creates the record only if
 * that pairing went out. pCargaTransfer, current_cortina_mac, mac_cortina and m_pairingSent carry
 * state between the wizard's steps.
 */
#include "pages/radio/RadioMotorsWorkflow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "lan/CentralCommands.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/devices/DevicesWorkflow.h"
#include "pages/radio/RadioMotorsView.h"

#include <QScopeGuard>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Set together by executeApagarCortina for a channel that had a stored id.
bool pendingDeletion(const TCargas *channel)
{
    return channel->id < 0 && channel->modificado;
}

} // namespace

RadioMotorsWorkflow::RadioMotorsWorkflow(PageServices services, RadioMotorsView &view)
    : m_services(std::move(services)), m_view(view)
{}

TDispositivos *RadioMotorsWorkflow::transmitter() const
{
    return m_services.session.current_dispositivo;
}

int RadioMotorsWorkflow::limit() const
{
    return m_services.state.settings.limit_channel_mvx;
}

bool RadioMotorsWorkflow::centralActive() const
{
    const TCentral *central = m_services.session.current_central;
    return central && central->ativo;
}

// True unless sistema is "0", and only with the pre-wizard setting on.
bool RadioMotorsWorkflow::usesChooser() const
{
    return m_services.state.settings.sistema != u"0"_s &&
           m_services.state.settings.use_pre_wizard_mvx;
}

// Counts only live channels, so channels pending deletion free a slot here, unlike the record
// count addMany() uses.
bool RadioMotorsWorkflow::canAdd() const
{
    return liveChannelCount() < limit() && centralActive();
}

bool RadioMotorsWorkflow::canAddMany() const
{
    return canAdd() && m_services.state.settings.use_pre_wizard_mvx;
}

// The transmitter's parent central wins over the session's current central; with neither, the IP
// is empty.
QString RadioMotorsWorkflow::centralIp() const
{
    const TDispositivos *device = transmitter();
    if (device && device->central_pai)
        return device->central_pai->IP;
    const TCentral *central = m_services.session.current_central;
    return central ? central->IP : QString();
}

QString RadioMotorsWorkflow::centralName() const
{
    const TDispositivos *device = transmitter();
    if (device && device->central_pai)
        return device->central_pai->nome;
    const TCentral *central = m_services.session.current_central;
    return central ? central->nome : QString();
}

std::optional<bool> RadioMotorsWorkflow::askTransmitter()
{
    std::optional<bool> answer;
    CentralLink &link = m_services.link;
    // The handler is connected before the command goes out. The scope guard disconnects it on
    // every return, so a late answer cannot write to the dead local. The loop waits in steps
    // through the pacer until an answer comes or TransmitterAnswerMs has passed; with no answer
    // the optional stays empty.
    const QMetaObject::Connection heard = QObject::connect(
        &link, &CentralLink::radioMotorAnswer, &link, [&answer](bool ok) { answer = ok; });
    const auto forget = qScopeGuard([&heard] { QObject::disconnect(heard); });
    link.sendCommand(CentralCommands::registerMvx(), centralIp());
    for (int waited = 0; !answer && waited < TransmitterAnswerMs; waited += TransmitterAnswerStepMs)
        m_services.pacer.wait(TransmitterAnswerStepMs);
    return answer;
}

int RadioMotorsWorkflow::GetCortinaMACID() const
{
    const TDispositivos *device = transmitter();
    const int n = limit();
    if (!device || n <= 0)
        return 0;
    // Finds the lowest free channel from 1 to the limit. Channels with a negative id do not hold
    // their number, and out-of-range numbers are ignored. For example, limit 4 with channels 1, 2
    // and a deleted 3 returns 3; 0 means full or no transmitter.
    std::vector<bool> used(static_cast<size_t>(n) + 1, false);
    for (const TCargas *channel : device->lcargas) {
        if (channel->id >= 0 && channel->canal >= 1 && channel->canal <= n)
            used[static_cast<size_t>(channel->canal)] = true;
    }
    for (int canal = 1; canal <= n; ++canal) {
        if (!used[static_cast<size_t>(canal)])
            return canal;
    }
    return 0;
}

void RadioMotorsWorkflow::OrvinCortinaSave(int mac)
{
    m_services.link.sendCommand(CentralCommands::mvxMotor(mac), centralIp());
}

void RadioMotorsWorkflow::OrvinCortinaTest(int mac, int comando)
{
    m_services.link.sendCommand(CentralCommands::mvxTest(mac, comando), centralIp());
}

int RadioMotorsWorkflow::wizardType() const
{
    // A channel handed over for another addition decides the type; otherwise the last chosen
    // TipoEquipamentoMVX does.
    return pCargaTransfer ? pCargaTransfer->tipo_equipamento_mvx : TipoEquipamentoMVX;
}

bool RadioMotorsWorkflow::pairOk()
{
    // Cleared first, so any failed pairing leaves testOk() unable to create a channel.
    m_pairingSent = false;
    // A handed-over channel keeps its own number; otherwise the lowest free one is taken.
    const int canal = pCargaTransfer ? pCargaTransfer->canal : GetCortinaMACID();
    // A full transmitter has no channel to teach: nothing is sent, nothing is created.
    if (canal == 0) {
        m_services.ui.showMessage(MSG_COMPLETO_MVX, MessageIcon::Error, MessageButtons::Ok, {});
        return false;
    }
    // The pairing itself is never answered: a central that is off would leave a channel
    // behind that no equipment knows, so the pairing goes out only to a central that
    // answers for its transmitter.
    const std::optional<bool> transmitterReady = askTransmitter();
    if (!transmitterReady) {
        m_services.traceLine(u"no answer to REGISTER MVX: "_s + centralIp());
        m_services.ui.showMessage(MSG_CENTRAL_NAO_RESPONDEU.arg(centralName()), MessageIcon::Error);
        return false;
    }
    if (!*transmitterReady) {
        m_services.ui.showMessage(MSG_TRANSMISSOR_MVX_RECUSOU.arg(centralName()),
                                  MessageIcon::Error);
        return false;
    }
    // mac_cortina records the channel just paired, and m_pairingSent lets testOk() create its
    // record.
    OrvinCortinaSave(canal);
    mac_cortina = canal;
    m_pairingSent = true;
    return true;
}

void RadioMotorsWorkflow::testOk()
{
    // The record is created only for a fresh addition whose pairing went out, since a handed-over
    // channel already has one. The flag is cleared either way, so a second test adds nothing.
    if (!pCargaTransfer && m_pairingSent)
        addNewCortina();
    m_pairingSent = false;
}

void RadioMotorsWorkflow::prepareAddOther(TCargas *channel)
{
    // TipoEquipamentoMVX outlives pCargaTransfer, which wizardClosed() clears, so the copied type
    // remains for later fresh additions.
    TipoEquipamentoMVX = channel->tipo_equipamento_mvx;
    pCargaTransfer = channel;
}

void RadioMotorsWorkflow::prepareUnpair(TCargas *channel)
{
    // Sets ptodelete, which executeApagarCortina reads, and current_cortina_mac, which unpairOk
    // and runMovementTest read, so it must run before them.
    m_services.session.ptodelete = channel;
    current_cortina_mac = channel->canal;
    pCargaTransfer = channel;
}

void RadioMotorsWorkflow::unpairOk()
{
    // Unpairing sends the same mvxMotor command as pairing, for the channel's own number.
    OrvinCortinaSave(current_cortina_mac);
    mac_cortina = current_cortina_mac;
}

void RadioMotorsWorkflow::runMovementTest()
{
    mac_cortina = current_cortina_mac;
    // Runs up, stop, down, up, stop with a MovementPauseMs pause after each command, then a final
    // down with no pause after it.
    for (const int comando : {Up, Stop, Down, Up, Stop}) {
        OrvinCortinaTest(mac_cortina, comando);
        m_services.pacer.wait(MovementPauseMs);
    }
    OrvinCortinaTest(mac_cortina, Down);
}

void RadioMotorsWorkflow::executeApagarCortina()
{
    Session &session = m_services.session;
    // A record with a non-zero id is kept and marked by negating its id, so 12 becomes -12. A
    // record with id 0 is taken out of its device's list at once.
    session.old_dispositivo = session.current_dispositivo;
    auto *channel = static_cast<TCargas *>(session.ptodelete);
    if (channel) {
        if (channel->id != 0) {
            channel->id = -channel->id;
            channel->modificado = true;
        } else if (channel->dispositivo_pai) {
            channel->dispositivo_pai->lcargas.Remove(channel);
        }
        m_services.traceLine(u"deleting MVX: "_s + channel->nome);
    }
    // The tiles are rebuilt only after RebuildAfterDeleteMs, and ptodelete stays set until then.
    m_services.pacer.later(RebuildAfterDeleteMs, [this] {
        m_view.makeScrollBoxCortinas(false);
        m_services.session.ptodelete = nullptr;
    });
}

void RadioMotorsWorkflow::wizardClosed()
{
    pCargaTransfer = nullptr;
    m_pairingSent = false;
}

int RadioMotorsWorkflow::iconFor(int tipo) const
{
    // sistema "0" gives icon 10 for every type, and "1" maps the equipment type, with 0 treated
    // like a curtain; any other value gives 0.
    const QString &sistema = m_services.state.settings.sistema;
    if (sistema == u"0"_s)
        return 10;
    if (sistema != u"1"_s)
        return 0;
    switch (tipo) {
    case 0:
    case Curtain:
        return 608;
    case Plug:
    case Lamp:
    case Controller:
        return 605;
    case Dimmer:
        return 609;
    default:
        return 0;
    }
}

TCargas *RadioMotorsWorkflow::createChannel(int tipo)
{
    // Without a transmitter, a database or a free channel number, nothing is created and null is
    // returned. The new record has id 0, so deleting it removes it outright, and its name is the
    // device name plus the number, for example "Sala 3".
    TDispositivos *device = transmitter();
    TBancoDados *db = m_services.session.current_bancodados();
    if (!device || !db)
        return nullptr;
    const int canal = GetCortinaMACID();
    if (canal == 0)
        return nullptr;
    TCargas *channel = db->addLoad(device);
    channel->id = 0;
    channel->dispositivos_id = device->id;
    channel->nome = device->nome + u' ' + QString::number(canal);
    channel->mac = 1;
    channel->canal = canal;
    channel->tipo = 8;
    channel->tipo_equipamento_mvx = tipo;
    channel->icones_id = iconFor(tipo);
    channel->modificado = true;
    return channel;
}

TCargas *RadioMotorsWorkflow::addNewCortina()
{
    Session &session = m_services.session;
    // The view is rebuilt and scrolled to the end even when no channel could be created.
    session.old_dispositivo = session.current_dispositivo;
    TCargas *channel = createChannel(TipoEquipamentoMVX);
    if (channel)
        m_services.traceLine(u"added MVX: "_s + channel->nome);
    m_view.makeScrollBoxCortinas(true);
    return channel;
}

bool RadioMotorsWorkflow::addMany(const BulkRequest &request)
{
    const TDispositivos *device = transmitter();
    // Types are created in the fixed order curtain, controller, lamp, plug, and each type's
    // quantity is checked before any of it is created. For example, with limit 8, 2 records and
    // quantity 4 for curtain and lamp, 4 curtains are created, the lamp check finds 2 free and
    // false is returned with the curtains kept.
    if (!device || device->lcargas.Count() >= limit())
        return false;
    const std::pair<bool, int> order[] = {{request.curtain, Curtain},
                                          {request.controller, Controller},
                                          {request.lamp, Lamp},
                                          {request.plug, Plug}};
    for (const auto &[pressed, tipo] : order) {
        if (!pressed)
            continue;
        // Every record counts here, pending deletions too: their channels are not free
        // on the transmitter until the upload has gone through.
        if (limit() - device->lcargas.Count() < request.quantity) {
            m_services.ui.showMessage(MSG_COMPLETO_MVX, MessageIcon::Error, MessageButtons::Ok, {});
            return false;
        }
        for (int i = 0; i < request.quantity; ++i)
            createChannel(tipo);
    }
    return true;
}

QList<TCargas *> RadioMotorsWorkflow::channelsForTiles(const QString &search) const
{
    QList<TCargas *> shown;
    const TDispositivos *device = transmitter();
    if (!device)
        return shown;
    // Pending deletions are never tiled. Any other channel shows when showsAll() accepts the
    // search, or when its trimmed, lower-cased name contains the trimmed, lower-cased search.
    const bool all = DevicesWorkflow::showsAll(search);
    const QString wanted = search.trimmed().toLower();
    for (TCargas *channel : device->lcargas) {
        if (pendingDeletion(channel))
            continue;
        if (all || channel->nome.trimmed().toLower().contains(wanted))
            shown.append(channel);
    }
    return shown;
}

int RadioMotorsWorkflow::liveChannelCount() const
{
    const TDispositivos *device = transmitter();
    if (!device)
        return 0;
    // Records with id 0 or above count, so new unsaved channels are included and channels marked
    // for deletion are not.
    return static_cast<int>(std::count_if(device->lcargas.begin(), device->lcargas.end(),
                                          [](const TCargas *c) { return c->id >= 0; }));
}
