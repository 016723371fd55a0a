#pragma once

#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

class TCentral;

// A central link that sends nothing: it records every request, grants connection
// requests unless told otherwise, and lets a test play the centrals' answers through the
// link's signals.
class RecordingCentralLink final : public CentralLink
{
public:
    void findCentrals() override { ++discoveries; }
    void sendCommand(const QString &command, const QString &ip) override
    {
        commands.append(command + QLatin1Char('@') + ip);
    }
    void sendDatagram(const QByteArray &bytes, const QString &ip) override
    {
        datagrams.append({bytes, ip});
        if (datagramsFail)
            emit datagramSendFailed();
    }
    bool SolicitaConexao(TCentral *central) override
    {
        connectionRequests.append(central);
        if (canListen && centralAnswers)
            emit centralConnected(central->IP);
        return canListen;
    }
    void SolicitaDesConexao(TCentral *central) override { disconnections.append(central); }
    bool writingConfiguration(const TCentral *central) const override
    {
        return beingWritten.contains(central);
    }
    void deactivateTcpServer() override { ++tcpServerStops; }
    bool Conectado() const override { return false; }
    bool substituicao() const override { return replacement; }
    void setSubstituicao(bool on) override { replacement = on; }

    int discoveries = 0;
    QStringList commands;                        // "COMMAND@ip"
    QList<QPair<QByteArray, QString>> datagrams; // bytes and ip
    QList<TCentral *> connectionRequests;
    QList<TCentral *> disconnections;
    int tcpServerStops = 0;
    bool canListen = true;
    // A central asked to connect does so at once (false: it is switched off).
    bool centralAnswers = true;
    bool replacement = false;
    // The centrals whose configuration a transfer worker is writing now.
    QList<const TCentral *> beingWritten;
    // Every datagram is recorded and then reported as not sent.
    bool datagramsFail = false;
};
