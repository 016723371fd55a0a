/*
 * Base panel set up with no background fill, initially 185 by 41.
 */
#include "ui/controls/TPanelTransparent.h"

TPanelTransparent::TPanelTransparent(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    resize(185, 41);
}
