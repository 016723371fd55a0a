#pragma once

#include <QDialog>
#include <QPointer>

#include "ui/controls/TFormDim.h"

// Base of the program's dialogs: a borderless window with corners rounded by a
// 24 x 24 ellipse, shown over a dim layer that darkens the program's window behind it
// (a dialog without a parent window has none). The dim layer appears when the dialog is
// shown and goes when it closes or is destroyed; deactivating the dialog leaves it in
// place.
//
// Descendants that handle show, hide or close events call these handlers too.
class TFormDimBase : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDimBase(QWidget *parent = nullptr);
    ~TFormDimBase() override;

    // The dim layer while the dialog is shown; none otherwise.
    TFormDim *dimLayer() const { return m_dim; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void removeDimLayer();

    QPointer<TFormDim> m_dim;
};
