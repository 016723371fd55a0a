#pragma once

#include <QWidget>

// The dim layer under a dialog: a borderless black window over the screen's work
// area, drawn at half opacity, that takes no input and refuses to be closed. Only
// the dialog that owns it removes it, by deleting it.
class TFormDim : public QWidget
{
    Q_OBJECT
public:
    explicit TFormDim(QWidget *parent = nullptr);

    // Alpha of the layer, out of 255.
    static constexpr int kAlpha = 127;

    // Covers the work area of the screen that holds `reference` (or the primary screen).
    void coverWorkArea(const QWidget *reference);

protected:
    void closeEvent(QCloseEvent *event) override;
};
