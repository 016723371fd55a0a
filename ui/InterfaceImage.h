#pragma once

#include <QString>

class PictureBox;

// Path of a fixed-name interface picture: program folder + "imagens/" + name.
QString MakeInterfaceImage(const QString &name);

// Loads that picture into the control when the file exists; otherwise the control keeps
// the picture it has.
void DefineImageInterface(PictureBox *image, const QString &name);
