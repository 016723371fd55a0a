#pragma once

#include <QString>

#include <vector>

class Session;

// A central of the account as the monitor names traffic: its address in host order.
struct MonitorCentral
{
    quint32 address = 0;
    QString mac;
    QString name;
};

// The account's centrals that have an IPv4 address and a MAC; none before a login.
std::vector<MonitorCentral> monitorCentrals(const Session &session);
