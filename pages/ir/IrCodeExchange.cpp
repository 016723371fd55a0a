/*
 * Carries IR codes between the application and the centrals over the link. Learning sends a
 * capture command and relays the link's learnt and failed signals. Storing registers this object
 * as the link's IR store party, sends the code's data datagrams one at a time through the pacer
 * and then the store command. The central's answer reaches the waiting receiver only while this
 * object is still the party. A run counter lets each new store cancel the pending steps of an
 * older one.
 */
#include "pages/ir/IrCodeExchange.h"

#include "app/Pacer.h"
#include "lan/CentralCommands.h"
#include "lan/CentralLink.h"
#include "lan/TcpConnectionHost.h"
#include "lan/ir/IrCodeText.h"
#include "lan/ir/IrDatagrams.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/PageServices.h"

#include <QPointer>

namespace {

// Pause after each data datagram, and before the store command.
constexpr int ChunkPauseMs = 200;
constexpr int StorePauseMs = 500;

} // namespace

IrCodeExchange::IrCodeExchange(PageServices &services, QObject *parent)
    : QObject(parent), m_services(services)
{
    CentralLink &link = m_services.link;
    connect(&link, &CentralLink::irCodeLearnt, this, &IrCodeExchange::codeLearnt);
    connect(&link, &CentralLink::irCaptureFailed, this, &IrCodeExchange::captureFailed);
    connect(&link, &CentralLink::irStoreAnswered, this, &IrCodeExchange::storeAnswered);
    // sendChunk clears this flag before each send and reads it right after sendDatagram returns,
    // so it sees only failures signalled during that call.
    connect(&link, &CentralLink::datagramSendFailed, this, [this] { m_sendFailed = true; });
}

IrCodeExchange::~IrCodeExchange()
{
    // Clears the registration only when it is still this object, so an exchange registered later
    // keeps its own.
    if (m_services.link.irStoreParty() == this)
        m_services.link.setIrStoreParty(nullptr);
}

void IrCodeExchange::startLearning()
{
    const TCentral *central = m_services.session.current_central;
    // Without a current central nothing is sent and no signal follows; the wait window closes on
    // its own timeout.
    if (central)
        m_services.link.sendCommand(CentralCommands::captureIr(), central->IP);
}

const Tiavs *IrCodeExchange::blasterOf(const Tiavsirs *code)
{
    // Follows the code to its remote (iav_canal) and on to that remote's blaster (iav_pai); null
    // if either link is missing.
    return code && code->iav_canal ? code->iav_canal->iav_pai : nullptr;
}

bool IrCodeExchange::ProcessaIRCentral(IrStoreAnswerReceiver &waiting)
{
    return ProcessaIRCentral(m_services.session.current_ir, waiting);
}

bool IrCodeExchange::ProcessaIRCentral(const Tiavsirs *ir, IrStoreAnswerReceiver &waiting)
{
    // Replaces any earlier receiver, so an answer still due for an older store goes to this one.
    m_waiting = &waiting;
    m_services.link.setIrStoreParty(this);
    // Pending pacer callbacks compare their captured run with m_run, so this increment silences
    // every step of the previous store.
    ++m_run;

    // The code's own blaster and central: the selection may have moved elsewhere while a
    // dialog or the re-send worker still works on this code.
    const Tiavs *iav = blasterOf(ir);
    const TCentral *central = iav ? iav->central_pai : nullptr;
    m_chunks =
        (central && iav && ir) ? IrDatagrams::codeDataDatagrams(ir->codigo) : QList<QByteArray>{};
    // Empty when the code has no blaster or central, or when the code text yields no datagrams;
    // the receiver is answered before this returns.
    if (m_chunks.isEmpty()) {
        waiting.receiveIrStoreAnswer(IrCodeErrorResult);
        return false;
    }
    // Taken now: a central whose address changes while the code is on its way does not
    // change it.
    m_ip = central->IP;
    m_storeCommand = IrDatagrams::storeCommand(ir->key, iav->mac);
    sendChunk(m_run, 0);
    return true;
}

int IrCodeExchange::storeDelayMs() const
{
    // Example: 3 chunks give 3 × 200 + 500 = 1100 ms, matching chunk pauses of 0, 200 and 400 ms
    // plus 200 and 500 before the store. It uses the latest m_chunks, so after a failed check it
    // gives 500.
    return static_cast<int>(m_chunks.size()) * ChunkPauseMs + StorePauseMs;
}

void IrCodeExchange::sendChunk(quint64 run, qsizetype index)
{
    m_sendFailed = false;
    m_services.link.sendDatagram(m_chunks.at(index), m_ip);
    if (m_sendFailed) {
        // Moving the run on stops the callbacks already queued, so neither the remaining chunks
        // nor the store command go out.
        ++m_run;
        emit sendFailed();
        return;
    }
    // The guard lets the delayed callbacks detect an exchange that was destroyed meanwhile.
    QPointer<IrCodeExchange> self(this);
    m_services.pacer.later(ChunkPauseMs, [self, run, index] {
        if (!self || self->m_run != run)
            return;
        if (index + 1 < self->m_chunks.size()) {
            self->sendChunk(run, index + 1);
            return;
        }
        self->m_services.pacer.later(StorePauseMs, [self, run] {
            if (!self || self->m_run != run)
                return;
            self->m_sendFailed = false;
            self->m_services.link.sendDatagram(self->m_storeCommand, self->m_ip);
            if (self->m_sendFailed)
                emit self->sendFailed();
            else
                emit self->storeCommandSent();
        });
    });
}

void IrCodeExchange::forget(IrStoreAnswerReceiver &waiting)
{
    // A receiver that is not the current one leaves the registration alone.
    if (m_waiting == &waiting)
        m_waiting = nullptr;
}

void IrCodeExchange::TestaIR()
{
    const Tiavsirs *ir = m_services.session.current_ir;
    const Tiavs *iav = blasterOf(ir);
    const TCentral *central = iav ? iav->central_pai : nullptr;
    // A non-null central implies both the blaster and the code exist, since blasterOf returns null
    // for a missing code.
    if (!central)
        return;
    m_services.link.sendCommand(
        CentralCommands::centralSendIrCode(central->indice, iav->mac, ir->key), central->IP);
}

void IrCodeExchange::storeAnswered(int result)
{
    // When another exchange has since taken the link's party role, the answer is not meant for
    // this one and is dropped.
    if (m_waiting && m_services.link.irStoreParty() == this)
        m_waiting->receiveIrStoreAnswer(result);
}
