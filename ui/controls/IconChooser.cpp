/*
 * Base of the picture choosers: the constructor lays out a white fixed-size window with a wrapping
 * icon grid and a close button at the rects given. fill lists, in list order, each icon-list item
 * whose file exists under icones/, storing its list position in the entry's UserRole data. A click
 * or double-click maps the clicked row back through that data to choose, which subclasses
 * implement along with entryPicture. The close button rejects the dialog, and each show centres
 * the window on the primary screen.
 */
#include "ui/controls/IconChooser.h"

#include "app/Messages.h"
#include "ui/TImageListIcon.h"
#include "ui/controls/ControlPictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

IconChooser::IconChooser(TImageListIcon *list, QSize windowSize, QRect listRect, QRect closeRect,
                         QWidget *parent)
    : TFormDimBase(parent), m_list(list)
{
    setFixedSize(windowSize);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    lstIcones = new QListWidget(this);
    lstIcones->setObjectName(u"lstIcones"_s);
    lstIcones->setGeometry(listRect);
    lstIcones->setFrameShape(QFrame::NoFrame);
    lstIcones->setViewMode(QListView::IconMode);
    lstIcones->setMovement(QListView::Static);
    lstIcones->setResizeMode(QListView::Fixed);
    lstIcones->setWrapping(true);
    lstIcones->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only vertical scrolling, since the grid wraps into rows.
    lstIcones->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Seven columns beside the slim scroll bar, every cell 60 high.
    const int cellWidth = (listRect.width() - 10) / 7;
    lstIcones->setGridSize(QSize(cellWidth, 60));
    lstIcones->setIconSize(QSize(50, 50));
    lstIcones->setUniformItemSizes(true);
    lstIcones->setStyleSheet(u"QListWidget { background: #ffffff; outline: none; }"
                             " QListWidget::item { border-radius: 6px; margin: 2px; }"
                             " QListWidget::item:hover { background: #e8f3fa; }"
                             " QListWidget::item:selected { background: #cfe7f6; }"
                             " QScrollBar:vertical { width: 8px; background: transparent; }"
                             " QScrollBar::handle:vertical { background: #c3ccd5; border-radius: "
                             "4px; min-height: 24px; }"
                             " QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"_s);

    // An empty translated caption falls back to FECHAR.
    btnFechar = new QPushButton(BT_FECHAR.isEmpty() ? u"FECHAR"_s : BT_FECHAR, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setGeometry(closeRect);
    btnFechar->setCursor(Qt::PointingHandCursor);
    btnFechar->setStyleSheet(u"QPushButton { background: #263441; color: #ffffff; border: none;"
                             " border-radius: 3px; font-size: 9px; font-weight: bold; }"
                             " QPushButton:hover { background: #38495a; }"_s);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstIcones, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseEntry(lstIcones->row(item)); });
    connect(lstIcones, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { chooseEntry(lstIcones->row(item)); });
}

void IconChooser::setCloseCaption(const QString &caption)
{
    btnFechar->setText(caption);
}

void IconChooser::fill()
{
    lstIcones->clear();
    // Without a list the grid stays empty.
    if (!m_list)
        return;
    for (int position = 0; position < m_list->count(); ++position) {
        const QString file = ControlPictures::path(u"icones/"_s + m_list->item(position).arquivo);
        // An item with no file name or a missing file gets no entry, so grid rows and list
        // positions can differ: with item 1 missing, row 1 holds position 2.
        if (m_list->item(position).arquivo.isEmpty() || !QFileInfo(file).isFile())
            continue;
        auto *entry = new QListWidgetItem(QIcon(entryPicture(position)), QString(), lstIcones);
        entry->setData(Qt::UserRole, position);
        // Every entry takes the full grid cell, matching the uniform item sizes set above.
        entry->setSizeHint(lstIcones->gridSize());
        entry->setToolTip(m_list->item(position).name);
    }
}

QList<int> IconChooser::entryPositions() const
{
    QList<int> positions;
    for (int row = 0; row < lstIcones->count(); ++row)
        positions.append(lstIcones->item(row)->data(Qt::UserRole).toInt());
    return positions;
}

void IconChooser::chooseEntry(int row)
{
    // Rows out of range, such as -1 from row() of an item not in the grid, are ignored.
    if (row < 0 || row >= lstIcones->count())
        return;
    choose(lstIcones->item(row)->data(Qt::UserRole).toInt());
}

void IconChooser::showEvent(QShowEvent *event)
{
    // Centres before the base class handles the show.
    centreOnScreen();
    TFormDimBase::showEvent(event);
}

void IconChooser::centreOnScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Puts the window's centre on the centre of the full screen geometry, not only its available
    // area.
    move(area.center() - rect().center());
}
