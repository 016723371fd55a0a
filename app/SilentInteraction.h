#pragma once

#include "app/UserInteraction.h"

#include <QString>

// The user interaction of a run without a screen: each message box is answered OK and its
// text kept as the last message, and the wait pop-up shows nothing.
class SilentInteraction final : public UserInteraction
{
public:
    MessageAnswer showMessage(const QString &text, MessageIcon, MessageButtons,
                              const QString &) override
    {
        lastMessage = text;
        return MessageAnswer::Ok;
    }
    void showWait(const QString &) override {}
    void closeWait() override {}

    QString lastMessage;
};
