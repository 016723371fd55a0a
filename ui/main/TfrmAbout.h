#pragma once

#include "ui/BrandLook.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class PictureBox;
class QLabel;
class QPushButton;
class UserInteraction;

// The shared wait pop-up of long operations: a small borderless window with a text, a
// background picture and an animation. It blocks input to the other windows while it
// is shown, but showing it returns at once so that the operation goes on behind it. A
// wait the user may end shows a CANCELAR button as well.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    // In the brand's look: its banner, font and wait animation.
    explicit TfrmAbout(QWidget *parent = nullptr, const BrandLook &look = BrandLook());

    // Asked when Esc is pressed: closes on Yes.
    void setQuestionAsker(UserInteraction *ui) { m_ui = ui; }

    void ShowForm(const QString &text);
    // As ShowForm, with the CANCELAR button; Esc presses it too. Pressing it only marks
    // the wait cancelled: the operation learns it from cancelled() and closes the pop-up.
    void ShowFormCancellable(const QString &text);
    bool cancelled() const { return m_cancelled; }
    // As ShowForm, closing by itself after ms milliseconds; a short text (under 46
    // characters) gets the larger font. A wait longer than 2 s counts its seconds in the
    // detail line until the operation gives a detail of its own.
    void ShowFormTimed(const QString &text, int ms);
    void ShowFormNotModal(const QString &text);
    void ShowFormTimedNotModal(const QString &text, int ms);
    void CloseForm();
    void CloseFormNotModal();
    // The small line under the text saying how far the operation has got; empty hides it.
    // Painted at once, since the operation keeps the event loop waiting meanwhile. It takes
    // the place of the seconds counted by a timed pop-up.
    void ShowDetail(const QString &text);

    static int pointSizeFor(const QString &text);

    QLabel *Text1 = nullptr;
    QLabel *Detail = nullptr;
    QPushButton *btnCancelarEspera = nullptr;
    PictureBox *imgFundo = nullptr;
    PictureBox *Image1 = nullptr;
    PictureBox *imgAnimacao = nullptr;
    QTimer *Timer1 = nullptr;
    // Counts the seconds a timed pop-up has been shown.
    QTimer *tmrDecorrido = nullptr;

public slots:
    // Closing the pop-up of a cancellable wait cancels it; the operation closes it.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The brand's banner, font and wait animation.
    void applyLook(const BrandLook &look);
    void showText(const QString &text, Qt::WindowModality modality, bool cancellable = false);
    void placeControls(bool cancellable);
    // Lets the just-shown pop-up be exposed and paints it before the caller blocks.
    void drawNow();
    void countSeconds(int ms);
    void showCounted();

    int m_waitedSeconds = 0;
    int m_limitSeconds = 0;
    bool m_cancellable = false;
    bool m_cancelled = false;

    UserInteraction *m_ui = nullptr;
};
