/*
 * Keeps everything a workflow shows (messages, waits, page changes, status texts) in public lists
 * in call order, and answers message boxes from a queue the test fills with setNextAnswer.
 */
#include "tests/support/RecordingUserInteraction.h"

MessageAnswer RecordingUserInteraction::showMessage(const QString &text, MessageIcon icon,
                                                    MessageButtons buttons, const QString &caption)
{
    messages.append({text, icon, buttons, caption});
    // Preset answers are used first in, first out; with none left, an Ok-only box gets Ok and any
    // other button set gets Yes.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

void RecordingUserInteraction::showWait(const QString &text)
{
    waitTexts.append(text);
    // A zero keeps waitTimes one-to-one with waitTexts for a wait that has no time-out.
    waitTimes.append(0);
    waitVisible = true;
}

void RecordingUserInteraction::showCancellableWait(const QString &text)
{
    showWait(text);
    ++cancellableWaits;
}

void RecordingUserInteraction::closeWait()
{
    ++waitCloses;
    waitVisible = false;
}

void RecordingUserInteraction::showWaitTimed(const QString &text, int ms)
{
    waitTexts.append(text);
    waitTimes.append(ms);
    waitVisible = true;
}

void RecordingUserInteraction::goToPage(int index)
{
    pages.append(index);
}

void RecordingUserInteraction::setStatusText(const QString &text)
{
    statusTexts.append(text);
}
