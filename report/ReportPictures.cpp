#include "report/ReportPictures.h"

#include <QDir>

using namespace Qt::StringLiterals;

ReportPictures::ReportPictures(const QString &folder) : m_folder(folder) {}

QString ReportPictures::resourceFor(const QString &file)
{
    const auto known = m_names.constFind(file);
    if (known != m_names.cend())
        return *known;
    QString name;
    // Only a plain file name of the icon folder: a stored name never reaches elsewhere.
    if (!file.isEmpty() && !file.contains(u'/') && !file.contains(u'\\') && file != u".."_s) {
        QImage image(QDir(m_folder).filePath(file));
        if (!image.isNull()) {
            name = u"icon:"_s + file;
            m_images.insert(name, image);
        }
    }
    m_names.insert(file, name);
    return name;
}
