#pragma once

#include <QString>

// What the keypad dimmer workflow asks of the dialog that shows it.
class KeypadView
{
public:
    virtual ~KeypadView() = default;
    // The bottom information line: shown with a text, or hidden.
    virtual void showInformacao(const QString &text) = 0;
    virtual void hideInformacao() = 0;
    // The message timer (5000 ms, one shot): (re)started after a save; its end calls
    // KeypadTuningWorkflow::tmrMensagemTimer.
    virtual void startMessageTimer() = 0;
    virtual void stopMessageTimer() = 0;
};
