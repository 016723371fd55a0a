/*
 * Sorts one text from a central into the answer it stands for, or into std::monostate when the
 * program does not act on it. A registration takes its three numbers through field and is dropped
 * whole if any of them is missing.
 */
#include "lan/CentralAnswers.h"

#include "app/FuncoesKivo.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace CentralAnswers {

namespace {

// Reads the value that GetValorString finds under key as a base-10 int. It gives nullopt, never 0,
// when that value is not a decimal number.
std::optional<int> field(const QString &text, const QString &key)
{
    bool ok = false;
    const int value = GetValorString(text, u',', u"%"_s, key).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

CentralAnswer classify(const QString &text)
{
    if (text.startsWith(u"REGISTERED: MAC%"_s)) {
        const auto mac = field(text, u"MAC%"_s);
        const auto versao = field(text, u"V%"_s);
        const auto id = field(text, u"ID%"_s);
        if (!mac || !versao || !id)
            return std::monostate{};
        return RegisteredDevice{*id, *versao, *mac};
    }
    if (text.startsWith(u"REGISTER MVX"_s))
        return RegisterMvxAnswer{text.startsWith(u"REGISTER MVX OK"_s)};
    if (text.startsWith(u"CAPTURE IR ERROR"_s))
        return CaptureIrError{};
    // This uses contains, not startsWith, so text before the phrase still matches. ok is set only
    // when the text starts with "DELETE ALL IR OK".
    if (text.contains(u"DELETE ALL IR "_s))
        return DeleteAllIrAnswer{text.startsWith(u"DELETE ALL IR OK"_s)};
    return std::monostate{};
}

} // namespace CentralAnswers
