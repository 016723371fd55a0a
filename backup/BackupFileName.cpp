/*
 * Builds a backup file's name from a sanitized login name, the save time and the fixed extension.
 */
#include "backup/BackupFileName.h"

using namespace Qt::StringLiterals;

namespace {

QString safeLoginName(const QString &loginName)
{
    QString name;
    name.reserve(loginName.size());
    for (const QChar c : loginName) {
        const bool control = c.category() == QChar::Other_Control;
        name.append(control || c == u'/' || c == u'\\' ? u'_' : c);
    }
    // Each pair of dots becomes "__", so no ".." is left.
    name.replace(u".."_s, u"__"_s);
    return name;
}

} // namespace

QString backupFileName(const QString &loginName, const QDateTime &savedAt)
{
    return safeLoginName(loginName) + savedAt.toString(u"yyyy-MM-dd-hh.mm.ss"_s) +
           QLatin1String(backupFileExtension);
}
