#pragma once

#include "backup/BackupWriter.h"

#include <functional>

class TBancoDados;
struct LoginSession;

// Starts a local backup of the account database in the background. `done` runs later on
// the main thread with the outcome; it does not run when the starter is destroyed first.
class LocalBackup
{
public:
    using Done = std::function<void(const BackupResult &)>;

    virtual ~LocalBackup() = default;
    virtual void start(const TBancoDados &db, const LoginSession &login, Done done) = 0;
};
