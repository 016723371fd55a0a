#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <optional>

class hellowsdlPortType;
class UserInteraction;

// The radio receiver table of the centrals: fetched from the firmware service and sent to
// a central as one raw buffer on its next configuration connection.

// The table text of the service (always asked for product 3, whatever the brand). False
// when the answer is empty or the call failed; a failure's message is shown to the user
// and nothing is sent to the central then.
bool GetTabelaRX(QString &resultado, hellowsdlPortType &Rio, UserInteraction *ui);

// "RFRX TABLE: " followed by one byte per pair of hexadecimal digits of the table, after
// every blank has been removed. None when a character is not hexadecimal or the digits
// do not pair up; error then tells why.
std::optional<QByteArray> rfTableMessage(const QString &tabela, QString *error = nullptr);

// The RF table message waiting for a central's connection. The menu action fills it on
// the main thread and the connection's thread takes it, hence the lock.
class PendingRfTable
{
public:
    void set(const QByteArray &message);
    QByteArray get() const;

private:
    mutable QMutex m_mutex;
    QByteArray m_message;
};
