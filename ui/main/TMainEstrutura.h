#pragma once

#include "app/UserInteraction.h"
#include "cloud/UploadSync.h"
#include "ui/TImageListIcon.h"

#include <QMainWindow>
#include <QString>

#include <bitset>
#include <functional>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class Session;
class TfrmAbout;
struct RunState;

// A message box: text, icon, buttons and caption (null: the application title).
using MessageBoxFunction =
    std::function<MessageAnswer(const QString &, MessageIcon, MessageButtons, const QString &)>;

// The main window: a page control with one page per step of the installer's work, its
// tabs hidden, under a banner with the brand's logo and a bar of step pictures. It
// implements the user interaction of the workflows with real widgets and shows what a
// page needs on entering it. The pages' behaviour is bound to it by assembleMainWindow().
class TMainEstrutura : public QMainWindow, public UserInteraction, public SyncWindow
{
    Q_OBJECT
public:
    // Builds the banner and the page control with its pages still empty. messageBox
    // replaces the real message boxes when set (tests answer them).
    TMainEstrutura(RunState &state, Session &session, MessageBoxFunction messageBox = {},
                   QWidget *parent = nullptr);
    ~TMainEstrutura() override;

    // UserInteraction
    MessageAnswer showMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                              const QString &caption) override;
    MessageAnswer showTimedMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                                   const QString &caption, int ms) override;
    void showWait(const QString &text) override;
    void closeWait() override;
    void showWaitTimed(const QString &text, int ms) override;
    void setWaitDetail(const QString &text) override;
    void showCancellableWait(const QString &text) override;
    bool waitCancelled() const override;
    void goToPage(int index) override;
    void setStatusText(const QString &text) override;

    // Every page has filled its page of the page control: the window finds the controls
    // it uses itself and shows the login page.
    void pagesBuilt();

    // SyncWindow
    void setSyncProgressVisible(bool visible) override;

    TfrmAbout *frmAbout() const { return m_about; }
    int currentPage() const;

    void TextoGeral(const QString &text);
    void TextoEspecifico(const QString &) {}
    void ActiveControlNil();
    void HideTabs();

    // Highlights the navigation step of the page shown and ticks the steps visited since
    // the login page.
    void markStep(int index);

    QString appTitle;
    QString caminho_exe;
    TImageListIcon imageList;
    TImageListIcon imageListCortina;
    TImageListIcon imageListDimmer;
    TImageListIcon imageListOnOff;

    QTabWidget *pgcBody = nullptr;
    QLineEdit *EditUsuario = nullptr;
    QLineEdit *EditSenha = nullptr;
    QLabel *TextEnvioGeral = nullptr;
    QTimer *tmrSincronizando = nullptr;

signals:
    // A key released anywhere in the window, edit boxes included (Qt::Key values).
    void keyReleased(int key);
    // A page was entered, after the window has shown what it shows on entering it.
    void pageShown(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void pageEntered(int index);
    QString boxTitle(const QString &caption) const;

    static constexpr int kNavigationSteps = 8;

    RunState &m_state;
    Session &m_session;
    MessageBoxFunction m_messageBox;
    std::bitset<kNavigationSteps> m_visitedSteps;
    TfrmAbout *m_about = nullptr;
};
