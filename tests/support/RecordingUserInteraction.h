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

    void setNextAnswer(MessageAnswer answer) { m_answers.append(answer); }

    QList<Message> messages;
    QStringList waitTexts;
    int waitCloses = 0;
    bool waitVisible = false;

private:
    QList<MessageAnswer> m_answers;
};
