#pragma once

// Readers of the account service's configuration answers. Each answer is an XML document
// whose root holds one element per row and one attribute per field; neither the root's
// nor the rows' names matter. Every reader creates one record per row (constructor
// defaults first), fills the fields it reads in a fixed order, sets the parent reference
// and appends the record to the given table. Readers only append: callers that reload a
// table clear it first.
//
// Attributes are text (absent: empty) or integer (absent or empty: 0, otherwise a
// decimal 32-bit integer with optional sign). Errors: a text that is not well-formed XML
// raises XmlParseError with nothing appended; an integer attribute holding anything else
// raises XmlConversionError, the rows before it staying appended.
//
// The readers keep no state of their own, so they may run on any thread as long as the
// tables they fill are not touched elsewhere meanwhile.

#include "model/EstruturaDeDados.h"
#include "model/XmlReadError.h"

#include <QString>

#include <memory>

// The feature parameters: one object per row, the last one returned; nullptr without rows.
std::unique_ptr<TParametros> getXmlParametros(const QString &xml);

// Tables of the database itself; the records' `bancodados_pai` is `db`.
void getXmlUsuarios(TabelaUsuarios &tabela, TBancoDados &db, const QString &xml);
void getXmlUsuariosUpdate(TabelaUsuarios &tabela, TBancoDados &db, const QString &xml);
void getXmlUserCentralLocal(TabelaUserCentralLocal &tabela, TBancoDados &db, const QString &xml);
void getXmlIcones(TabelaIcones &tabela, TBancoDados &db, const QString &xml);
void getXmlGerador(TabelaGerador &tabela, TBancoDados &db, const QString &xml);
void getXmlCentral(TabelaCentral &tabela, TBancoDados &db, const QString &xml);
// The user's scenes: `central_pai` stays nullptr, `bancodados_pai` is `db`.
void getXmlCenasUsuario(TabelaCenas &tabela, TBancoDados &db, const QString &xml);

// The local catalogue files ("listas/icones.xml", "listas/gerador.xml"), read with the
// same rules; a file that cannot be read raises XmlParseError.
void getXmlIconesOffline(TabelaIcones &tabela, TBancoDados &db, const QString &path);
void getXmlGeradorOffline(TabelaGerador &tabela, TBancoDados &db, const QString &path);

// Tables under a central; records are made in `db` and linked to `central`.
void getXmlDispositivos(TabelaDispositivos &tabela, TCentral *central, TBancoDados &db,
                        const QString &xml);
void getXmlCenas(TabelaCenas &tabela, TCentral *central, TBancoDados &db, const QString &xml);
void getXmlIAVs(TabelaIAVs &tabela, TCentral *central, TBancoDados &db, const QString &xml);
void getXmlKeypads(TabelaKeypads &tabela, TCentral *central, TBancoDados &db, const QString &xml);
void getXmlSegurancas(TabelaCameras &tabela, TCentral *central, TBancoDados &db,
                      const QString &xml);
void getXmlAmbientes(TabelaAmbientes &tabela, TCentral *central, TBancoDados &db,
                     const QString &xml);
void getXmlControlesWeb(TabelaControleWeb &tabela, TCentral *central, TBancoDados &db,
                        const QString &xml);

// Deeper tables.
void getXmlCargas(TabelaCargas &tabela, TDispositivos *dispositivo, TBancoDados &db,
                  const QString &xml);
void getXmlCargasMonitoramento(TabelaCargasMonitor &tabela, TDispositivos *dispositivo,
                               TBancoDados &db, const QString &xml);
void getXmlCenasCargasBlocos(TabelaCenasCargasBlocos &tabela, Tcenas *cena, TBancoDados &db,
                             const QString &xml);
void getXmlIAVsCanais(TabelaIAVsCanais &tabela, Tiavs *iav, TBancoDados &db, const QString &xml);
void getXmlIAVsIRs(TabelaIAVsIRs &tabela, Tiavscanais *canal, TBancoDados &db, const QString &xml);
void getXmlKeypadKeys(TabelaKeypadKeys &tabela, Tkeypad *keypad, TBancoDados &db,
                      const QString &xml);
void getXmlKeypadSenhas(TabelaSenhaKeys &tabela, Tkeypad *keypad, TBancoDados &db,
                        const QString &xml);
void getXmlBotoesControleWeb(TabelaBotoesControleWeb &tabela, TControleWeb *controle,
                             TBancoDados &db, const QString &xml);
