#include "lan/ir/IrCodeText.h"

#include "app/Messages.h"
#include "lan/ir/IrConverterCall.h"

#include <QStringList>

namespace {

// Codes shorter than this are invalid whatever their words.
constexpr int MinimumCodeLength = 26;
// The converter reads the signal from a buffer of this many bytes and writes into one of
// 2049 bytes (1024 words).
constexpr int SignalBufferSize = 32768;
constexpr int OutputWords = 2049 / 2;

// A word's value; a word that is not four characters long counts as 0, and so does one
// that is not hexadecimal.
int wordValue(const QStringList &words, qsizetype index)
{
    if (index < 0 || index >= words.size() || words.at(index).size() != 4)
        return 0;
    bool ok = false;
    const int value = words.at(index).toInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace

bool CheckIrSize(const QString &Texto, int max)
{
    if (Texto.size() < MinimumCodeLength)
        return false;
    const QStringList words = Texto.split(u' ');
    const qint64 bursts = qint64(wordValue(words, 2)) + wordValue(words, 3);
    return bursts * 4 < max;
}

bool CheckIrCode(const QString &Texto)
{
    if (Texto.size() < MinimumCodeLength)
        return false;
    const QStringList words = Texto.split(u' ');
    const qsizetype count = words.size();
    const QString &w0 = words.first();
    const qint64 m = 2 * (qint64(wordValue(words, 2)) + wordValue(words, 3));
    if (w0 == u"0000" || w0 == u"0100")
        return count == 4 + m;
    if (w0 == u"FF31") {
        if (m >= count - 7)
            return false;
        const qint64 c = wordValue(words, m + 5);
        const qint64 d = wordValue(words, m + 6);
        return count == m + 7 + 2 * (c + d);
    }
    return false;
}

QByteArray GetSinalPuro(const QByteArray &signal)
{
    return signal.mid(4);
}

QString GetIRfromSignal(const QByteArray &signal)
{
    return GetIRfromSignal(signal, nullptr);
}

QString GetIRfromSignal(const QByteArray &signal, UserInteraction *ui, int *result)
{
    QByteArray input = signal.left(SignalBufferSize);
    int length = int(input.size());
    input.resize(SignalBufferSize, '\0');
    QList<quint16> words(OutputWords, 0);
    const int converted = UniVexcIr(input, words, length, ui);
    if (result)
        *result = converted;
    if (converted < 0)
        return {};
    QStringList text;
    for (int i = 0; i < qBound(0, length, int(OutputWords)); ++i)
        text.append(QStringLiteral("%1").arg(words.at(i), 4, 16, QLatin1Char('0')).toUpper());
    return text.join(u' ');
}

QString irStoreAnswerText(int result)
{
    if (result == IrCodeErrorResult)
        return QStringLiteral("IR Code error");
    if (result == 0)
        return QStringLiteral("LAST OK");
    if (result == 1)
        return QStringLiteral("OK");
    if (result > 1 && result < int(IR_EXP_STATOS_STR.size()))
        return IR_EXP_STATOS_STR.at(result);
    // The number still tells an answer apart when the message table lacks the text.
    return MSG_IR_RESPOSTA_DESCONHECIDA + QStringLiteral(" (%1)").arg(result);
}
