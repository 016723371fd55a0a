#pragma once

#include <QString>

// How workflows in the core talk to the user. The main window implements it with
// widgets, tests with a recorder, kivoctl with the terminal.
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Timeout };

class UserInteraction
{
public:
    virtual ~UserInteraction() = default;

    // A modal message box; a null caption means the application title, an empty one
    // an empty caption.
    virtual MessageAnswer showMessage(const QString &text, MessageIcon icon,
                                      MessageButtons buttons = MessageButtons::Ok,
                                      const QString &caption = {}) = 0;

    // A message box that closes by itself after ms milliseconds and then answers Timeout.
    // Front ends without a timer show it like the plain one.
    virtual MessageAnswer showTimedMessage(const QString &text, MessageIcon icon,
                                           MessageButtons buttons, const QString &caption, int ms)
    {
        return showMessage(text, icon, buttons, caption);
    }

    // The shared wait pop-up of long operations.
    virtual void showWait(const QString &text) = 0;
    virtual void closeWait() = 0;

    // The wait pop-up that closes by itself after ms milliseconds. Front ends without a
    // timer show it like the plain one.
    virtual void showWaitTimed(const QString &text, int ms) { showWait(text); }
    // A second line under the wait pop-up's text, saying how far a long operation has got
    // (empty: none); showing the pop-up again clears it. Front ends without one ignore it.
    virtual void setWaitDetail(const QString &text) {}
    // The wait pop-up with a CANCELAR button, for a wait the user may end early: the
    // workflow waits with Pacer::waitTakingInput until waitCancelled() says so, then closes
    // it with closeWait(). Front ends without a button show the plain pop-up.
    virtual void showCancellableWait(const QString &text) { showWait(text); }
    // Whether CANCELAR was pressed since the cancellable wait pop-up was shown. Front ends
    // without a button are never cancelled.
    virtual bool waitCancelled() const { return false; }

    // Makes a page of the main window the active one (index as in the page list).
    // Front ends without pages ignore it.
    virtual void goToPage(int index) {}

    // The status text of long operations (the conclusion page's status line).
    virtual void setStatusText(const QString &text) {}
};
