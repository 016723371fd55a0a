#pragma once

#include "pages/PageServices.h"

#include <QString>

class TCargas;

// The replacement of the equipment on a radio channel: the old equipment is unpaired from
// the channel, moved once so the user can see whether it still reacts, and the new one is
// paired on the same channel. The channel record stays as it is. Main thread.
class RadioChannelReplacement
{
public:
    static constexpr int MovementPauseMs = 1500;
    static constexpr int PairCloseMs = 500;

    RadioChannelReplacement(PageServices services, TCargas *carga);

    TCargas *carga() const { return m_carga; }

    // The texts of the unpair and pair pages by the channel's equipment type (top, bottom
    // and the picture's settings key); empty for a type without texts of its own.
    struct Texts
    {
        QString top;
        QString bottom;
        QString picture;
    };
    Texts texts() const;
    // The test page's title after the unpairing: the deleting label and the channel name.
    QString deletingTitle() const;

    // "OK" of the unpair page: the unpairing command on the channel.
    void unpairOk();
    // The test page: up, stop, down with a pause between them.
    void runMovementTest();
    // "OK" of the pair page: the pairing command; the wizard closes after a short pause.
    void pairOk();

private:
    QString ip() const;

    PageServices m_services;
    TCargas *m_carga;
};
