#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

// The radio transmitter of a simulated central. A pairing command on a channel flips the
// channel between paired and free, as the programming press of the equipment does; test
// commands are kept in the order they arrived.
class RadioTransmitter
{
public:
    struct Test
    {
        int canal = 0;
        int comando = 0;
    };

    // Acts on "MVXMOTOR MAC%n " and "MVXTEST ID%10 MAC%1 CHAN%n = %c "; false for any
    // other datagram or a malformed one.
    bool handle(const QByteArray &datagram);

    const QSet<int> &paired() const { return m_paired; }
    const QList<Test> &tests() const { return m_tests; }

private:
    QSet<int> m_paired;
    QList<Test> m_tests;
};
