/*
 * Finds a picture's position by icon id with a linear scan.
 */
#include "ui/TImageListIcon.h"

int TImageListIcon::getIndexById(int id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id)
            return i;
    }
    return 0;
}
