#pragma once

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

// A folder of the program's own that holds secrets (the journals of pending changes): made
// for its user only (0700) when missing, the folders above it as usual, and narrowed to
// its user when an earlier version left it open to others. False when it does not exist
// afterwards; a folder that cannot be narrowed (not the user's own) is used as it is.
bool makePrivateFolder(const QString &path);

// The marker file that makes the program folder shared.
inline constexpr char sharedProgramFolderMarker[] = ".installed";
