/*
 * Parses radio datagrams: a pairing command toggles the channel's pairing and a test command is
 * recorded. Any other text returns false, so the caller tries its other handlers.
 */
#include "tools/centralsim/RadioTransmitter.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

bool RadioTransmitter::handle(const QByteArray &datagram)
{
    static const QRegularExpression motor(u"^MVXMOTOR MAC%(\\d+) $"_s);
    static const QRegularExpression test(u"^MVXTEST ID%10 MAC%1 CHAN%(\\d+) = %(\\d+) $"_s);
    const QString text = QString::fromLatin1(datagram);
    if (const auto m = motor.match(text); m.hasMatch()) {
        const int canal = m.captured(1).toInt();
        // A second pairing command on the same channel unpairs it.
        if (!m_paired.remove(canal))
            m_paired.insert(canal);
        return true;
    }
    if (const auto m = test.match(text); m.hasMatch()) {
        m_tests.append({m.captured(1).toInt(), m.captured(2).toInt()});
        return true;
    }
    return false;
}
