#pragma once

#include <QString>

#include <memory>

class TBancoDados;

// A small account to report on: one central with a radio transmitter, a keypad dimmer
// and its keypad, an access interface with user codes, an IR blaster with two remote
// controls, scenes (one scheduled), a camera with a login, a device marked for deletion,
// the catalogues and one scene of the user's own. The secrets below must never be
// printed; the names must.
namespace ReportAccount {

inline const QString accountPassword = QStringLiteral("SenhaSecreta99");
inline const QString cameraUser = QStringLiteral("camadmin7");
inline const QString cameraPassword = QStringLiteral("CamPass42x");
inline const QString userCodes[] = {QStringLiteral("918273"), QStringLiteral("564738"),
                                    QStringLiteral("102938")};
inline const QString codeOwner = QStringLiteral("Joana Prado");

std::unique_ptr<TBancoDados> make();

} // namespace ReportAccount
