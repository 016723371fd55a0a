#pragma once

#include <QRect>
#include <QString>

class QComboBox;
class QWidget;

// A text of the language file, or the built-in one when the file leaves it empty.
inline QString orDefault(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

// A combo box with its caption: "lbl" + name and "cb" + name, at the given places.
QComboBox *labelledCombo(QWidget *parent, const QString &name, const QString &text,
                         const QRect &labelPlace, const QRect &comboPlace);
