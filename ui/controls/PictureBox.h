#pragma once

#include <QPixmap>
#include <QWidget>

// A picture control: draws its picture without a background of its own, either at
// its own size, stretched over the control, or scaled keeping its proportions
// (proportional pictures are only ever shrunk unless stretching is on), optionally
// centred. Reports clicks, double-clicks and presses. A picture used as a button can be
// made a keyboard button too.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

    void setCenter(bool on);
    void setStretch(bool on);
    void setProportional(bool on);
    // For a banner in a control wider than its picture: the picture keeps its
    // proportions at the control's height, at the right, and its leftmost column is
    // drawn over the room left of it (a stretched banner would stretch the text on it).
    void setExtendLeft(bool on);

    // Where the picture lands inside the control.
    QRect pictureRect() const;

    // A keyboard button is reached with Tab (a mouse click leaves the focus where it
    // was), framed while it has the focus and clicked with Space or Enter.
    void setKeyboardButton(bool on);
    bool isKeyboardButton() const { return m_keyboardButton; }

    // Where the focus frame is drawn: around the picture, inside the control.
    QRect focusFrameRect() const;

    // For a button that steps (an arrow): the second click of a quick pair, which arrives
    // as a double-click, is a click too, so that every click steps once.
    void setRepeatClicks(bool on) { m_repeatClicks = on; }

signals:
    void pressed(Qt::MouseButton button);
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_picture;
    bool m_center = false;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_extendLeft = false;
    bool m_pressedInside = false;
    bool m_keyboardButton = false;
    bool m_repeatClicks = false;
};
