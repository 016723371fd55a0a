/*
 * Shows the LAN monitor's traffic in a table fed through MonitorTableModel, with filters, pause,
 * clear, a capture save and a detail pane. Recording follows visibility. On the first show,
 * showEvent names the account's centrals, subscribes to LanMonitor, whose batches only queue
 * entries in the model, and queues the ring's snapshot. hideEvent drops the subscription and stops
 * the timer. Every 100 ms a timer turns queued entries into rows within an 8 ms budget. Each
 * filter widget rebuilds a whole MonitorFilter on change, and the central list is rebuilt whenever
 * the model reports new centrals.
 */
#include "ui/monitor/MonitorWindow.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "lan/monitor/CaptureFile.h"
#include "lan/monitor/MonitorDecoder.h"
#include "pages/monitor/MonitorTableModel.h"
#include "pages/monitor/MonitorText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// How often queued entries become rows, and for how long at most each time: the rest of
// the event loop keeps most of every interval under a flood.
constexpr int ApplyEveryMs = 100;
constexpr std::chrono::milliseconds ApplyBudget{8};

} // namespace

MonitorWindow::MonitorWindow(LanMonitor &monitor, UserInteraction &ui, Centrals centrals,
                             QWidget *parent)
    : QWidget(parent, Qt::Window), m_monitor(monitor), m_ui(ui), m_centrals(std::move(centrals))
{
    setObjectName(u"MonitorWindow"_s);
    setWindowTitle(MON_TITULO);
    // A plain window of its own: the brand's labels and fields are drawn for the dark
    // pages of the main window, whose style sheet this window would otherwise inherit.
    setStyleSheet(u"QLabel { color: palette(window-text); } "
                  "QLineEdit { background: palette(base); color: palette(text); }"_s);
    resize(1100, 700);
    // The model is sized to the monitor's own capacity, LanMonitor::DefaultCapacity.
    m_model = new MonitorTableModel(LanMonitor::DefaultCapacity, this);

    m_central = new QComboBox(this);
    m_central->setObjectName(u"MonitorCentral"_s);
    m_central->setMinimumContentsLength(24);
    m_central->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(u"MonitorKind"_s);
    m_kind->addItem(MON_TODOS);
    // Index 0 of the kind and direction boxes is the "all" item, and applyFilter treats index 0 as
    // no condition.
    m_kind->addItems(MonitorDecoder::kinds());
    m_direction = new QComboBox(this);
    m_direction->setObjectName(u"MonitorDirection"_s);
    m_direction->addItem(MON_TODOS);
    // The direction items carry the enum as int data, which applyFilter reads back.
    m_direction->addItem(MON_ENVIADO, int(MonitorDirection::Sent));
    m_direction->addItem(MON_RECEBIDO, int(MonitorDirection::Received));
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"MonitorSearch"_s);
    m_search->setPlaceholderText(MON_BUSCAR);
    m_search->setClearButtonEnabled(true);
    m_pause = new QPushButton(MON_PAUSAR, this);
    m_pause->setObjectName(u"MonitorPause"_s);
    m_pause->setCheckable(true);
    m_clear = new QPushButton(MON_LIMPAR, this);
    m_clear->setObjectName(u"MonitorClear"_s);
    m_save = new QPushButton(MON_SALVAR_CAPTURA, this);
    m_save->setObjectName(u"MonitorSave"_s);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(MON_CENTRAL, this));
    filters->addWidget(m_central);
    filters->addWidget(new QLabel(MON_TIPO, this));
    filters->addWidget(m_kind);
    filters->addWidget(new QLabel(MON_DIRECAO, this));
    filters->addWidget(m_direction);
    filters->addWidget(m_search, 1);
    filters->addWidget(m_pause);
    filters->addWidget(m_clear);
    filters->addWidget(m_save);

    m_table = new QTableView(this);
    m_table->setObjectName(u"MonitorTable"_s);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Fixed row heights and column widths: nothing is measured per row under a flood.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 4 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_table->horizontalHeader()->setStretchLastSection(true);
    const int digit = fontMetrics().horizontalAdvance(u'0');
    // Column widths are counted in widths of the digit 0. With a 7-pixel digit, the second column
    // is 16 × 7 = 112 pixels. The last column also stretches to the edge.
    const int widths[] = {8, 16, 10, 26, 20, 22};
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_table->setColumnWidth(column, widths[column] * digit);

    m_detail = new QPlainTextEdit(this);
    m_detail->setObjectName(u"MonitorDetail"_s);
    m_detail->setReadOnly(true);
    m_detail->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_detail->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(m_detail);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    m_count = new QLabel(this);
    m_count->setObjectName(u"MonitorCount"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addWidget(m_count);

    m_apply = new QTimer(this);
    m_apply->setInterval(ApplyEveryMs);
    connect(m_apply, &QTimer::timeout, this, &MonitorWindow::applyPending);
    // Any change, including each keystroke in the search box, rebuilds the whole filter.
    connect(m_central, &QComboBox::currentIndexChanged, this, &MonitorWindow::applyFilter);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &MonitorWindow::applyFilter);
    connect(m_direction, &QComboBox::currentIndexChanged, this, &MonitorWindow::applyFilter);
    connect(m_search, &QLineEdit::textChanged, this, &MonitorWindow::applyFilter);
    connect(m_pause, &QPushButton::toggled, this, [this](bool paused) {
        m_model->setPaused(paused);
        m_pause->setText(paused ? MON_CONTINUAR : MON_PAUSAR);
        showCount();
    });
    // Clear goes to the monitor as well as to the model and the detail pane.
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_monitor.clear();
        m_model->clear();
        m_detail->clear();
        showCount();
    });
    connect(m_save, &QPushButton::clicked, this, &MonitorWindow::askAndSave);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MonitorWindow::showDetail);
    connect(m_model, &MonitorTableModel::centralsChanged, this, &MonitorWindow::fillCentrals);
    // The list is filled once here. Later fills come from centralsChanged.
    fillCentrals();
    showCount();
}

MonitorWindow::~MonitorWindow() = default;

void MonitorWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show while a subscription already exists does nothing more, so the centrals are not
    // renamed and the snapshot is not queued twice.
    if (m_subscription)
        return;
    for (const MonitorCentral &central : m_centrals()) {
        m_monitor.noteCentral(central.address, central.mac, central.name);
        m_model->nameCentral(central.mac, central.name);
    }
    // Batches only go into the model's queue. They become rows on the timer's ticks or in the
    // immediate applyPending below.
    m_subscription = m_monitor.subscribe(
        [this](std::vector<MonitorEntry> batch) { m_model->queue(std::move(batch)); });
    // What the ring kept from an earlier look comes first; the first batch may repeat
    // some of it, which the rows leave out.
    m_model->queue(m_monitor.snapshot());
    m_apply->start();
    // Applying at once makes the window open with rows instead of waiting for the first tick.
    applyPending();
}

void MonitorWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden, nobody looks: the link stops recording.
    m_subscription.reset();
    // With the timer stopped, entries still queued wait until the next show.
    m_apply->stop();
}

void MonitorWindow::applyPending()
{
    // Follows the traffic only while the view is at its end, so that a row being read
    // does not scroll away.
    QScrollBar *bar = m_table->verticalScrollBar();
    // The end is checked before applying, because new rows raise the maximum. The view scrolls
    // only when the model's applyPending returns true and the view was already at the end.
    const bool atEnd = bar->value() == bar->maximum();
    if (m_model->applyPending(ApplyBudget) && atEnd)
        m_table->scrollToBottom();
    showCount();
}

void MonitorWindow::applyFilter()
{
    MonitorFilter filter;
    // The "all" item carries no data, so for it the mac reads as an empty QString.
    filter.centralMac = m_central->currentData().toString();
    if (m_kind->currentIndex() > 0)
        filter.kind = m_kind->currentText();
    if (m_direction->currentIndex() > 0)
        filter.direction = MonitorDirection(m_direction->currentData().toInt());
    filter.text = m_search->text();
    m_model->setFilter(std::move(filter));
    m_detail->clear();
    // The rows shown change wholesale, so the detail is cleared and the view jumps to the newest
    // row.
    m_table->scrollToBottom();
    showCount();
}

void MonitorWindow::fillCentrals()
{
    // The chosen central is kept by its mac. Signals are blocked so that clearing and refilling do
    // not call applyFilter. If that mac is gone, findData gives -1 and std::max picks index 0, the
    // "all" item.
    const QString chosen = m_central->currentData().toString();
    const QSignalBlocker quiet(m_central);
    m_central->clear();
    m_central->addItem(MON_TODOS);
    const QMap<QString, QString> &centrals = m_model->rows().centrals();
    for (auto central = centrals.begin(); central != centrals.end(); ++central) {
        const QString name = MonitorDecoder::printable(central.value());
        // The label is the mac followed by the printable name, or the mac alone when the printable
        // name is empty. The mac itself is the item's data.
        m_central->addItem(name.isEmpty() ? central.key() : central.key() + u' ' + name,
                           central.key());
    }
    m_central->setCurrentIndex(std::max(0, m_central->findData(chosen)));
}

void MonitorWindow::showDetail()
{
    const QModelIndex current = m_table->currentIndex();
    // The current index can point past the rows shown after a filter or a clear. In that case the
    // detail stays empty.
    if (!current.isValid() || current.row() >= m_model->rows().shownCount()) {
        m_detail->clear();
        return;
    }
    m_detail->setPlainText(MonitorText::detail(m_model->rows().shown(current.row()).entry));
}

void MonitorWindow::showCount()
{
    // In order, the count shows the rows shown, all rows held, and the entries still queued.
    m_count->setText(MON_CONTAGEM.arg(m_model->rows().shownCount())
                         .arg(m_model->rows().size())
                         .arg(m_model->pending()));
}

bool MonitorWindow::saveCapture(const QString &path)
{
    QString error;
    // Only the rows that pass the current filter are written. On failure the error text goes into
    // the message.
    if (CaptureFile::write(path, m_model->rows().shownEntries(),
                           QCoreApplication::applicationName(), &error))
        return true;
    m_ui.showMessage(MON_CAPTURA_NAO_SALVA.arg(error), MessageIcon::Error);
    return false;
}

void MonitorWindow::askAndSave()
{
    QString path = QFileDialog::getSaveFileName(this, MON_SALVAR_CAPTURA, {}, MON_ARQUIVOS_CAPTURA);
    if (path.isEmpty())
        return;
    // The extension is added when missing. The match ignores case, so a name ending in ".PCAPNG"
    // is kept as typed.
    if (!path.endsWith(u".pcapng"_s, Qt::CaseInsensitive))
        path += u".pcapng"_s;
    saveCapture(path);
}
