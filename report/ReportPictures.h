#pragma once

#include <QHash>
#include <QImage>
#include <QString>

// The device pictures a report shows, read once each from the program's icon folder.
class ReportPictures
{
public:
    explicit ReportPictures(const QString &folder);

    // The resource name under which a document finds the picture of this file, or an
    // empty text when the file is missing or not a picture.
    QString resourceFor(const QString &file);
    // Every picture read so far, by resource name.
    const QHash<QString, QImage> &loaded() const { return m_images; }

private:
    QString m_folder;
    QHash<QString, QImage> m_images;
    QHash<QString, QString> m_names; // file name -> resource name, empty when unreadable
};
