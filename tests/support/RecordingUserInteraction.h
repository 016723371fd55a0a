#pragma once

#include "app/UserInteraction.h"

#include <QList>
#include <QStringList>

// Records what a workflow shows the user and answers message boxes from a queue
// of preset answers (Ok, or Yes for a question box, when the queue is empty).
class RecordingUserInteraction : public UserInteraction
{
public:
    struct Message
    {
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
        QString caption;
    };

    MessageAnswer showMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                              const QString &caption) override;
    void showWait(const QString &text) override;
    void closeWait() override;
    void showWaitTimed(const QString &text, int ms) override;
    void setWaitDetail(const QString &text) override { waitDetails.append(text); }
    void showCancellableWait(const QString &text) override;
    bool waitCancelled() const override { return cancelWait; }
    void goToPage(int index) override;
    void setStatusText(const QString &text) override;

    void setNextAnswer(MessageAnswer answer) { m_answers.append(answer); }

    QList<Message> messages;
    QStringList waitTexts;
    QStringList waitDetails;
    QList<int> waitTimes; // one per wait text: the time-out, or 0 for a wait without one
    int waitCloses = 0;
    int cancellableWaits = 0; // how many of the wait texts had a CANCELAR button
    bool cancelWait = false;  // what waitCancelled() answers: set it to press CANCELAR
    bool waitVisible = false;
    QList<int> pages; // every page change, in order
    QStringList statusTexts;

private:
    QList<MessageAnswer> m_answers;
};
