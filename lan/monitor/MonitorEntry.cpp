/*
 * Writes an address held in host order as dotted text, highest byte first: 0xC0A8010A gives
 * 192.168.1.10.
 */
#include "lan/monitor/MonitorEntry.h"

using namespace Qt::StringLiterals;

QString monitorAddressText(quint32 address)
{
    return u"%1.%2.%3.%4"_s.arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}
