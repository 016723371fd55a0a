/*
 * Builds the path of an interface picture under the program folder's "imagens/" and loads that
 * picture into a picture control only when the file exists.
 */
#include "ui/InterfaceImage.h"

#include "app/ProgramFolder.h"
#include "ui/controls/PictureBox.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QString MakeInterfaceImage(const QString &name)
{
    return programFile(u"imagens/"_s + name);
}

void DefineImageInterface(PictureBox *image, const QString &name)
{
    const QString file = MakeInterfaceImage(name);
    if (QFileInfo::exists(file))
        image->setPicture(QPixmap(file));
}
