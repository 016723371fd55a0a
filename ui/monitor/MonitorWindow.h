#pragma once

#include "lan/monitor/LanMonitor.h"
#include "pages/monitor/MonitorCentrals.h"

#include <QWidget>

#include <functional>
#include <memory>

class MonitorTableModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class UserInteraction;

// The LAN monitor window: the traffic of the LAN link as it goes, filtered by central,
// kind, direction and a text, paused, cleared, saved as a capture file, with the decoded
// fields and bytes of the selected entry. It records only while shown.
class MonitorWindow : public QWidget
{
    Q_OBJECT

public:
    // The account's centrals, named to the monitor each time the window opens so that
    // their traffic is named before their discovery answers are seen.
    using Centrals = std::function<std::vector<MonitorCentral>()>;

    MonitorWindow(LanMonitor &monitor, UserInteraction &ui, Centrals centrals, QWidget *parent);
    ~MonitorWindow() override;

    // Writes the rows shown as a capture file; says why when it cannot.
    bool saveCapture(const QString &path);

    MonitorTableModel &model() { return *m_model; }
    QComboBox &centralFilter() { return *m_central; }
    QComboBox &kindFilter() { return *m_kind; }
    QComboBox &directionFilter() { return *m_direction; }
    QLineEdit &search() { return *m_search; }
    QPushButton &pauseButton() { return *m_pause; }
    QPushButton &clearButton() { return *m_clear; }
    QPushButton &saveButton() { return *m_save; }
    QTableView &table() { return *m_table; }
    QPlainTextEdit &detail() { return *m_detail; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyPending();
    void applyFilter();
    void fillCentrals();
    void showDetail();
    void showCount();
    void askAndSave();

    LanMonitor &m_monitor;
    UserInteraction &m_ui;
    Centrals m_centrals;
    MonitorTableModel *m_model = nullptr;
    std::unique_ptr<LanMonitor::Subscription> m_subscription;
    QTimer *m_apply = nullptr;
    QComboBox *m_central = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_direction = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_save = nullptr;
    QTableView *m_table = nullptr;
    QPlainTextEdit *m_detail = nullptr;
    QLabel *m_count = nullptr;
};
