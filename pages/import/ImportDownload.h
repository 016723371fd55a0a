#pragma once

#include <QString>

#include <functional>
#include <memory>

class SoapClient;
class TBancoDados;
class Tusuario;

// The source account of an import as it was identified.
struct SourceLogin
{
    QString nome;              // the login name as typed
    QString senha;             // the password as the service accepted it (digest or as typed)
    int idUsuarioMigrador = 0; // 0: no account matches
};

// Identifies the source account: first with the lower-case MD5 digest of the typed
// password, then, for an account stored without digest, with the password as typed.
// A failed call raises.
SourceLogin identifySourceUser(SoapClient &HTTPRIO1, const QString &nome,
                               const QString &senhaDigitada);

// Downloads the source account (user row, scenes with their steps, links, centrals and
// everything filed under each link) into a fresh temporary database and turns every row
// into a new record (id 0, modified) that remembers its source ids, ready for the import
// sweep. `loggedInUserId` becomes the owner of the copied scenes. `progress` gets the
// text of each stage. A failed call raises; nothing is uploaded here.
std::unique_ptr<TBancoDados>
downloadSourceAccount(SoapClient &HTTPRIO1, const SourceLogin &source, int loggedInUserId,
                      const std::function<void(const QString &)> &progress);

// The highest sending order among the centrals of the account that receives the copy (0
// when it has none), as the service lists them now. A failed call raises.
int highestCentralOrder(SoapClient &HTTPRIO1, int idUsuario, const QString &nome,
                        const QString &senha);

// The copied centrals take the sending orders after `highest`, keeping their order in the
// source account (equal orders in list order), so that no copy repeats the order of a
// central the account has. Orders stop at 99, the highest a central takes.
void orderCopiesAfter(TBancoDados &temp, int highest);
