/*
 * Creates the dim layer over the parent's top-level window when the dialog is shown. It deletes
 * the layer when the dialog is hidden and when it is destroyed, and clips the dialog to a rounded
 * rectangle on each resize.
 */
#include "ui/controls/TFormDimBase.h"

#include "ui/controls/TFormDim.h"

#include <QPainterPath>
#include <QRegion>

TFormDimBase::TFormDimBase(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{}

TFormDimBase::~TFormDimBase()
{
    removeDimLayer();
}

void TFormDimBase::showEvent(QShowEvent *event)
{
    // The check keeps repeated show events from stacking a second layer. A dialog without a parent
    // gets none.
    if (!m_dim && parentWidget()) {
        m_dim = new TFormDim(parentWidget()->window());
        m_dim->show();
    }
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void TFormDimBase::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    removeDimLayer();
}

void TFormDimBase::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    // The mask comes from a polygon of the rounded path, so its corner edges are hard rather than
    // antialiased.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void TFormDimBase::removeDimLayer()
{
    delete m_dim.data();
    m_dim = nullptr;
}
