/*
 * Builds a caption label and a combo box under one parent, naming them "lbl" and "cb" plus a
 * shared stem, and returns only the combo box.
 */
#include "ui/pages/DialogParts.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

QComboBox *labelledCombo(QWidget *parent, const QString &name, const QString &text,
                         const QRect &labelPlace, const QRect &comboPlace)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(u"lbl"_s + name);
    label->setGeometry(labelPlace);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(u"cb"_s + name);
    combo->setGeometry(comboPlace);
    return combo;
}
