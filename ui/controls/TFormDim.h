#pragma once

#include <QWidget>

// The dim layer under a dialog: a child of the program's window that covers the whole
// window and paints it black at half opacity itself, so the darkening needs no
// compositor and never reaches beyond the program. It takes no input, follows the
// window's size and refuses to be closed; only the dialog that owns it removes it, by
// deleting it.
class TFormDim : public QWidget
{
    Q_OBJECT
public:
    // window: the program's window that the layer darkens.
    explicit TFormDim(QWidget *window);

    // Alpha of the layer, out of 255.
    static constexpr int kAlpha = 127;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
