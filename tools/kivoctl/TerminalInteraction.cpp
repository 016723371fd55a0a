/*
 * Writes workflow messages and wait notices to stderr with a kivoctl prefix, and answers every
 * question without waiting for input.
 */
#include "tools/kivoctl/TerminalInteraction.h"

#include <iostream>

MessageAnswer TerminalInteraction::showMessage(const QString &text, MessageIcon icon,
                                               MessageButtons buttons, const QString &caption)
{
    std::cerr << "kivoctl: " << (icon == MessageIcon::Error ? "error: " : "") << text.toStdString()
              << "\n";
    // The Ok and OkCancel buttons get Ok and every other button set gets Yes; the caption is never
    // printed.
    return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel
               ? MessageAnswer::Ok
               : MessageAnswer::Yes;
}

void TerminalInteraction::showWait(const QString &text)
{
    std::cerr << "kivoctl: " << text.toStdString() << "\n";
}
