/*
 * Fetches the radio receiver table from the firmware service, always for one fixed product, turns
 * its hexadecimal text into a raw message, and keeps that message in a mutex-guarded holder for a
 * connection's thread to read.
 */
#include "firmware/RfTable.h"

#include "app/UserInteraction.h"
#include "cloud/WebServiceError.h"
#include "cloud/hellowsdlPortType.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kRfTableProduct = 3;

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    const QChar upper = c.toUpper();
    if (upper >= u'A' && upper <= u'F')
        return upper.unicode() - u'A' + 10;
    return -1;
}
} // namespace

bool GetTabelaRX(QString &resultado, hellowsdlPortType &Rio, UserInteraction *ui)
{
    // Cleared first so that a failed call leaves it empty.
    resultado.clear();
    try {
        resultado = Rio.gettabelarx(kRfTableProduct);
    } catch (const WebServiceError &error) {
        if (ui)
            ui->showMessage(error.message(), MessageIcon::Error);
        return false;
    }
    // An empty answer also gives false, but without a message to the user.
    return !resultado.isEmpty();
}

std::optional<QByteArray> rfTableMessage(const QString &tabela, QString *error)
{
    QString digits = tabela;
    // Only space characters are dropped: "0A 1b" becomes "0A1b".
    digits.remove(u' ');
    // An odd digit count is rejected before any byte is converted.
    if (digits.size() % 2 != 0) {
        if (error)
            *error = u"'%1' is not a valid hexadecimal text: odd number of digits"_s.arg(digits);
        return std::nullopt;
    }
    QByteArray message("RFRX TABLE: ");
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int high = hexValue(digits.at(i));
        const int low = hexValue(digits.at(i + 1));
        if (high < 0 || low < 0) {
            if (error)
                *error = u"'%1' is not a valid hexadecimal value"_s.arg(digits.mid(i, 2));
            return std::nullopt;
        }
        // For "0A1b" the bytes 0x0A and 0x1B follow the prefix.
        message.append(char(high * 16 + low));
    }
    return message;
}

void PendingRfTable::set(const QByteArray &message)
{
    QMutexLocker lock(&m_mutex);
    m_message = message;
}

QByteArray PendingRfTable::get() const
{
    QMutexLocker lock(&m_mutex);
    return m_message;
}
