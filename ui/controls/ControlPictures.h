#pragma once

#include <QPixmap>
#include <QString>

// Where the strips, tiles and choosers find their pictures: the "images" folder
// of the program folder. Tests point it at a folder of their own.
namespace ControlPictures {

// The images folder, ending in "/"; by default the one in the program folder.
QString folder();
void setFolder(const QString &folder);

// Full path of a picture given relative to the images folder; "\" separators
// as they appear in stored names are accepted.
QString path(const QString &relative);

// A fixed picture of the installation, loaded without checking that it exists:
// a missing file gives an empty picture.
QPixmap fixed(const QString &relative);

// Loads an icon picture ("icones/" + file) into `target` only when the file exists;
// answers whether it did.
bool loadIcon(const QString &file, QPixmap &target);

} // namespace ControlPictures
