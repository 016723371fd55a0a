#pragma once

#include <QFile>
#include <QString>

// Where the program writes its per-user data (the remembered login, backups, logs, the
// IR converter library it unpacks): beside the program while that folder is the user's
// own, else the user's data folder ($XDG_DATA_HOME/kivo-config/, by default
// ~/.local/share/kivo-config/). The program folder counts as shared when it cannot be
// written or when it holds the marker file that an installed package lays there, so even
// root never writes into an installed program.
QString writableFolder();

// A file under writableFolder(), with "\" turned into "/"; the folders on its path are
// made when missing.
QString writableFile(const QString &relativeName);

// A file that holds secrets (logins, digests, passwords, user codes) is its user's only.
inline constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// A folder for such files: made for its user only (0700) when missing, the folders above
// it as usual; a folder that exists keeps the permissions its owner gave it. False when it
// does not exist afterwards.
bool makeOwnerOnlyFolder(const QString &path);

// The marker file that makes the program folder shared.
inline constexpr char sharedProgramFolderMarker[] = ".installed";
