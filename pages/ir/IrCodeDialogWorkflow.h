#pragma once

#include "lan/TcpConnectionHost.h"
#include "pages/PageServices.h"

#include <QObject>
#include <QString>

class IrCodeExchange;

// What the IR code dialog shows for its workflow.
class IrCodeDialogView
{
public:
    virtual ~IrCodeDialogView() = default;
    virtual void setStatus(const QString &text) = 0;
    virtual void setTestEnabled(bool enabled) = 0;
    // A learnt code: into the code box, the "use the stored code" box unticked.
    virtual void showLearntCode(const QString &code) = 0;
    // The learning wait window, shown without blocking; it closes by itself after
    // timeoutMs.
    virtual void showLearningWait(int timeoutMs) = 0;
    virtual void closeLearningWait() = 0;
};

// The signal sounded when a code has been learnt.
class IrSignalSound
{
public:
    virtual ~IrSignalSound() = default;
    virtual void beep(int frequencyHz, int durationMs) = 0;
};

// The IR code dialog without widgets: learning a code from a physical remote control,
// storing the chosen code in the IR blaster under the session's current code
// (current_ir), testing it, and whether the dialog may close. Main thread.
class IrCodeDialogWorkflow : public QObject, public IrStoreAnswerReceiver
{
    Q_OBJECT
public:
    static constexpr int LearningTimeoutMs = 4000;

    IrCodeDialogWorkflow(PageServices services, IrCodeExchange &exchange, IrCodeDialogView &view,
                         IrSignalSound &sound);
    ~IrCodeDialogWorkflow() override;

    // "APRENDER": "CAPTURE IR" to the central and the wait window.
    void aprender();
    // "IMPORTAR": the code becomes the record's code and is stored in the IR blaster.
    void importar(const QString &code);
    // "TESTAR": the IR blaster plays the stored code.
    void testar();
    // Closing without a stored code asks first; true when the dialog may close.
    bool mayClose();
    bool saved() const { return m_saved; }

    // A learnt code: the signal, the pauses of the program's rhythm, the code shown.
    void LearningCompleto(const QString &code);
    // IrStoreAnswerReceiver
    void receiveIrStoreAnswer(int result) override;

private:
    PageServices m_services;
    IrCodeExchange &m_exchange;
    IrCodeDialogView &m_view;
    IrSignalSound &m_sound;
    bool m_saved = false;
};
