#pragma once

#include "app/UserInteraction.h"
#include "cloud/UploadSync.h"
#include "ui/main/MainWindowPages.h"
#include "ui/main/PageHost.h"
#include "ui/main/PageTable.h"
#include "ui/main/StatusLine.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <vector>

class BrandLook;
class Page;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class TfrmAbout;
struct RunState;

// A message box: text, icon, buttons and caption (null: the application title).
using MessageBoxFunction =
    std::function<MessageAnswer(const QString &, MessageIcon, MessageButtons, const QString &)>;

// The main window: a page control with a sheet for each row of its table of pages, its
// tabs hidden, under a banner with the brand's logo and a bar of the table's steps. It
// implements the user interaction of the workflows with real widgets, hosts the pages and
// tells each when it is shown. assembleMainWindow() makes the pages.
class TMainEstrutura : public QMainWindow,
                       public UserInteraction,
                       public SyncWindow,
                       public PageHost,
                       public MadePages
{
    Q_OBJECT
public:
    // Builds the banner and the page control with its sheets still empty, in the brand's
    // look. messageBox replaces the real message boxes when set (tests answer them).
    TMainEstrutura(RunState &state, PageTable pages, const BrandLook &look,
                   MessageBoxFunction messageBox = {}, QWidget *parent = nullptr);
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
    void goToPage(int id) override;
    void setStatusText(const QString &text) override;

    // PageHost
    void showPage(int id) override;
    int currentPageId() const override;
    void clearFocus() override { ActiveControlNil(); }
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString &text) override { setWindowTitle(text); }
    QString programCaption() const override { return appTitle; }
    void setPagesEnabled(bool enabled) override { centralWidget()->setEnabled(enabled); }
    QWidget &widget() override { return *this; }

    // Every page drops its selection.
    void clearSelections();

    // Makes every row's page on its sheet, then shows the first page.
    void makePages(PageKit &kit);
    // MadePages
    Page *page(int id) const override;
    QWidget &sheet(int id) const override;
    const PageTable &pageTable() const { return m_table; }

    // SyncWindow
    void setSyncProgressVisible(bool visible) override;
    // The upload progress beside the banner.
    void setSyncProgressText(const QString &text);

    TfrmAbout *frmAbout() const { return m_about; }
    StatusLine &statusLine() { return m_statusLine; }
    // The id of the page shown.
    int currentPage() const { return currentPageId(); }

    void TextoEspecifico(const QString &) {}
    void ActiveControlNil();
    void HideTabs();

    // Highlights the step of the page at this place of the table and ticks the steps
    // visited since the first page.
    void markStep(int index);

    QString appTitle;
    QString caminho_exe;

    QTabWidget *pgcBody = nullptr;
    QTimer *tmrSincronizando = nullptr;

signals:
    // A key released anywhere in the window, edit boxes included (Qt::Key values).
    void keyReleased(int key);
    // A page was entered, after the page itself.
    void pageShown(int id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void pageEntered(int index);
    QString boxTitle(const QString &caption) const;

    RunState &m_state;
    const PageTable m_table;
    MessageBoxFunction m_messageBox;
    std::vector<Page *> m_pages; // by place in the table
    int m_shown = -1;            // the place of the page shown
    std::vector<StepBarPictures> m_steps;
    QLabel *m_syncProgress = nullptr;
    std::vector<int> m_stepOfRow; // by place in the table: the place of its step, or -1
    std::vector<bool> m_visitedSteps;
    TfrmAbout *m_about = nullptr;
    StatusLine m_statusLine;
};
