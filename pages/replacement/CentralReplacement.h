#pragma once

#include "pages/PageServices.h"

#include <QList>
#include <QString>

#include <functional>

class TCentral;

// The replacement of a central: the record of the central being replaced takes over the
// hardware identity (MAC and firmware version) of another central of the account, which
// is deleted. Main thread.
class CentralReplacement
{
public:
    // `reconhecer` runs a discovery pass of the centrals page.
    CentralReplacement(PageServices services, TCentral *central_update,
                       std::function<void()> reconhecer);

    TCentral *central_update() const { return m_old; }

    // The centrals that may take its place: every live central of the account with
    // another MAC, in list order.
    QList<TCentral *> candidates() const;
    // One line of the chooser: name, " - ", MAC.
    static QString lineFor(const TCentral *central);
    // The question asked before replacing.
    QString question(const TCentral *chosen) const;

    // "SUBSTITUIR" with a chosen central: asks, then moves the identity and uploads both
    // records. Answers whether the replacement was made and uploaded.
    bool substituir(TCentral *chosen);

    // The dialog closed (also after "SAIR"): a discovery pass matches the replaced
    // record to the new hardware by its new MAC.
    void fechar();

private:
    bool upload(TCentral *central);

    PageServices m_services;
    TCentral *m_old;
    std::function<void()> m_reconhecer;
};
