#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

// One picture of an icon list: the icon's id in the account's icon table, its
// position in that table, its names and its picture (owned by the item).
struct TImageItem
{
    int id = 0;
    int imageindex = 0;
    QString name;
    bool animated = false;
    QString arquivo;
    QPixmap pngimage;
};

// An ordered list of icon pictures. The main window keeps four of them (general,
// curtain, dimmer and on/off icons), filled by the login from the icon table.
class TImageListIcon
{
public:
    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const TImageItem &item(int index) const { return m_items.at(index); }
    TImageItem &item(int index) { return m_items[index]; }
    void append(const TImageItem &item) { m_items.append(item); }
    void clear() { m_items.clear(); }

    // Position of the first item with this id, searching from the start; 0 when no
    // item has it.
    int getIndexById(int id) const;

private:
    QList<TImageItem> m_items;
};
