#pragma once

#include <QList>
#include <QString>

class Tiavs;
class Tiavsirs;

// One IR code whose re-sending failed: the record, its remote control's and its own name.
struct IrResendItem
{
    Tiavsirs *code = nullptr;
    QString canal;
    QString nome;
};

// What the device replacement asks of the page that shows it.
class ReplacementView
{
public:
    virtual ~ReplacementView() = default;
    // The device wait dialog, shown without blocking, closing by itself after its
    // time-out; and closed when the new device registered.
    virtual void showReplacementWait() = 0;
    virtual void closeReplacementWait() = 0;
    // The progress window with one bar from 0 to max.
    virtual void showProgress(int max) = 0;
    virtual void setProgress(int value) = 0;
    virtual void closeProgress() = 0;
    // The codes an IR re-send could not migrate, in the error list dialog (not blocking).
    virtual void showIrErrorList(const QList<IrResendItem> &items) = 0;
    // Whether an IR re-send is still under way; only one runs at a time.
    virtual bool irResendRunning() const = 0;
    // Starts re-sending every IR code of the blaster (one worker at a time).
    virtual void startIrResend(Tiavs *blaster) = 0;
};
