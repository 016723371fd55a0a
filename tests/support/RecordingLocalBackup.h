#pragma once

#include "backup/LocalBackup.h"
#include "model/LoginSession.h"

#include <QString>

#include <vector>

class TBancoDados;

// A local backup that writes nothing: it remembers each start (the database and the
// user name) and keeps the completion so that a test can report an outcome itself.
class RecordingLocalBackup final : public LocalBackup
{
public:
    struct Start
    {
        const TBancoDados *db;
        QString user;
        Done done;
    };

    void start(const TBancoDados &db, const LoginSession &login, Done done) override;

    std::vector<Start> starts;
};

inline void RecordingLocalBackup::start(const TBancoDados &db, const LoginSession &login, Done done)
{
    starts.push_back({&db, login.Nome_Usuario, std::move(done)});
}
