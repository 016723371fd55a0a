#pragma once

#include "app/UserInteraction.h"

// Message boxes and the wait pop-up of core workflows, written to stderr. Questions are
// answered with the first button (Ok or Yes).
class TerminalInteraction final : public UserInteraction
{
public:
    MessageAnswer showMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                              const QString &caption) override;
    void showWait(const QString &text) override;
    void closeWait() override {}
};
