#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

#include <vector>

class TBancoDados;
struct LoginSession;

// What one local backup holds, copied out of the account database on the main thread so
// that the writer thread never touches a record the main thread may be changing. Field
// names follow the records they were copied from.

struct BackupLoad
{
    int id = 0;
    int dispositivos_id = 0;
    int ambientes_id = 0;
    int icones_id = 0;
    int mac = 0;
    int canal = 0;
    int tipo = 0;
    int set_acionamento = 0;
    int set_monitoramento = 0;
    int set_status = 0;
    int offset = 0;
    int tipo_equipamento_mvx = 0;
    int range = 0;
    int dimming_speed = -1;
};

struct BackupDevice
{
    int id = 0;
    int user_central_local_id = 0;
    int icones_id = 0;
    QString nome;
    int tipo = 0;
    QString versao;
    int mac = 0;
    std::vector<BackupLoad> lcargas; // monitoring channels are not kept
};

struct BackupKeypadKey
{
    int id = 0;
    int keypad_id = 0;
    int key = 0;
    int tipo = 0;
    int funcao = 0;
    int subfuncao = 0;
};

struct BackupKeypad
{
    int id = 0;
    int user_central_local_id = 0;
    int icones_id = 0;
    QString nome;
    int mac = 0;
    int tipo = 0;
    int entradas = 0;
    QString versao;
    std::vector<BackupKeypadKey> lkeypadkeys; // passwords are not kept
};

struct BackupCentral
{
    int id = 0;
    int icones_id = 0;
    QString mac;
    QString nome;
    QString versao_firmware;
    int ordem = 0;
    std::vector<BackupDevice> ldispositivos;
    std::vector<BackupKeypad> lkeypads;
};

struct BackupSceneStep
{
    int id = 0;
    int cenas_id = 0;
    int carga_ou_canal_id = 0;
    int blocos_id = 0;
    int valor = 0;
    int subvalor = 0;
    int ordem = 0;
    int user_central_local_id = 0;
};

struct BackupScene
{
    int id = 0;
    int key = 0;
    int user_central_local_id = 0;
    int icones_id = 0;
    QString nome;
    int agendamento = 0;
    int minuto = 0;
    int hora = 0;
    int dia = 0;
    int semana = 0;
    int mes = 0;
    int user_id = 0;
    std::vector<BackupSceneStep> lcenascargasblocos;
};

struct BackupUserCentralLink
{
    int id = 0;
    int user_id = 0;
    int central_id = 0;
    int local_id = 0;
};

struct BackupSnapshot
{
    // When the backup was taken (local time) and the date separator of "saved_at".
    QDateTime savedAt;
    QChar dateSeparator = u'/';

    // The logged-in user and the login.
    int id = 0;
    QString user;
    QString password;
    QString email;
    QString bairro;
    QString logradouro;
    QString pais;
    int client = 0;
    int def_lang = 0;

    std::vector<BackupCentral> lcentrais;
    std::vector<BackupScene> lcenastemp;
    std::vector<BackupUserCentralLink> lusercentrallocals;
};

// Copies what the backup needs from the database and the login, walking every table in
// order. Main thread.
BackupSnapshot takeBackupSnapshot(const TBancoDados &db, const LoginSession &login,
                                  const QDateTime &savedAt, QChar dateSeparator);

// The separator between the parts of a short date in the system's locale ("/" when the
// locale's short date format has none).
QChar systemDateSeparator();
