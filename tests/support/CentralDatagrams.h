#pragma once

#include <QByteArray>
#include <QString>

// The 43-byte answer a central gives to the discovery broadcast: its MAC ("00-1A-..."),
// name and firmware version.
inline QByteArray discoveryAnswer(const QString &mac, const QByteArray &nome,
                                  const QByteArray &versao)
{
    QByteArray b;
    b.append(char(0x6F));
    b.append(char(0x00));
    b.append(QByteArray::fromHex(mac.toLatin1().replace('-', "")));
    b.append(nome.leftJustified(26, '\0', true));
    b.append(versao.leftJustified(8, '\0', true));
    b.append(char(0x00));
    return b;
}
