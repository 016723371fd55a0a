#pragma once

#include <QObject>
#include <QString>

// The status texts of the program's work (the configuration sending's progress): the
// window's user interaction writes them, the page that shows them listens.
class StatusLine : public QObject
{
    Q_OBJECT
public:
    void set(const QString &text) { emit changed(text); }

signals:
    void changed(const QString &text);
};
