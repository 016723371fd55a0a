/*
 * Drives the IR code dialog. aprender starts a capture through the exchange and opens the wait
 * window, and the exchange's codeLearnt signal comes back into LearningCompleto. importar writes
 * the code into the session's current_ir and hands the store to the exchange, naming this object
 * as the receiver of the central's answer. That answer sets m_saved, which enables testing and
 * lets the dialog close without asking. The exchange keeps a pointer to this receiver, so the
 * destructor must unregister it.
 */
#include "pages/ir/IrCodeDialogWorkflow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/UserInteraction.h"
#include "lan/ir/IrCodeText.h"
#include "model/IrBlasterRecords.h"
#include "model/Session.h"
#include "pages/ir/IrCodeExchange.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int StoredOk = 1;
constexpr int UdpPackError = 6;
constexpr int CodeError = 999;

} // namespace

IrCodeDialogWorkflow::IrCodeDialogWorkflow(PageServices services, IrCodeExchange &exchange,
                                           IrCodeDialogView &view, IrSignalSound &sound)
    : m_services(std::move(services)), m_exchange(exchange), m_view(view), m_sound(sound)
{
    // All three connections use this object as context, so they are dropped when it is destroyed.
    connect(&exchange, &IrCodeExchange::codeLearnt, this, &IrCodeDialogWorkflow::LearningCompleto);
    connect(&exchange, &IrCodeExchange::captureFailed, this,
            [this] { m_view.closeLearningWait(); });
    // The link has told the user; the status line must not keep saying "wait".
    connect(&exchange, &IrCodeExchange::sendFailed, this,
            [this] { receiveIrStoreAnswer(UdpPackError); });
}

IrCodeDialogWorkflow::~IrCodeDialogWorkflow()
{
    // Without this, a store answer arriving after the dialog is gone would reach a destroyed
    // receiver.
    m_exchange.forget(*this);
}

void IrCodeDialogWorkflow::aprender()
{
    // Clears the previous answer so it does not stay on screen during the new capture.
    m_view.setStatus({});
    m_exchange.startLearning();
    m_view.showLearningWait(LearningTimeoutMs);
}

void IrCodeDialogWorkflow::importar(const QString &code)
{
    Tiavsirs *ir = m_services.session.current_ir;
    // Without a current code nothing is stored, no status is set and no answer arrives.
    if (!ir)
        return;
    // Only a different text flags the record, so importing the same code again leaves modificado
    // untouched.
    if (ir->codigo != code) {
        ir->codigo = code;
        // A new code must reach the account with the next upload too.
        ir->modificado = true;
    }
    m_view.setStatus(ORV_DESC_WAIT);
    // The answer always comes back through receiveIrStoreAnswer: at once when the code fails the
    // exchange's checks, otherwise when the central replies or a datagram fails.
    m_exchange.ProcessaIRCentral(*this);
}

void IrCodeDialogWorkflow::testar()
{
    m_exchange.TestaIR();
}

bool IrCodeDialogWorkflow::mayClose()
{
    if (m_saved)
        return true;
    return m_services.ui.showMessage(LB_ALERTA_IR, MessageIcon::Warning, MessageButtons::YesNo,
                                     u""_s) == MessageAnswer::Yes;
}

void IrCodeDialogWorkflow::LearningCompleto(const QString &code)
{
    // Closed before the empty check, so the wait window goes away on success and on failure alike.
    m_view.closeLearningWait();
    // The converter could not read the signal: nothing to put in the box, and no "OK".
    if (code.isEmpty()) {
        m_view.setStatus(irStoreAnswerText(CodeError));
        return;
    }
    // Two rising beeps 150 ms apart, then one second before the code appears.
    m_sound.beep(800, 150);
    m_services.pacer.wait(150);
    m_sound.beep(1200, 150);
    m_services.pacer.wait(1000);
    m_view.showLearntCode(code);
    m_view.setStatus(u"OK"_s);
    m_services.pacer.wait(200);
}

void IrCodeDialogWorkflow::receiveIrStoreAnswer(int result)
{
    m_view.setStatus(irStoreAnswerText(result));
    // Any result other than StoredOk clears m_saved, even after an earlier success, so testing is
    // disabled again and mayClose asks once more.
    m_saved = result == StoredOk;
    m_view.setTestEnabled(m_saved);
}
