/*
 * Checks that getIndexById returns the position of the first item with the given id, and 0 both
 * for an empty list and for an unknown id.
 */
#include "ui/TImageListIcon.h"

#include <gtest/gtest.h>

namespace {

TEST(TImageListIcon, GetIndexByIdFindsTheFirstMatchOrZero)
{
    TImageListIcon list;
    EXPECT_EQ(list.getIndexById(5), 0); // empty list
    for (const int id : {7, 5, 9, 5}) {
        TImageItem item;
        item.id = id;
        list.append(item);
    }
    const std::pair<int, int> cases[] = {{7, 0}, {5, 1}, {9, 2}, {42, 0}, {0, 0}};
    for (const auto &[id, index] : cases)
        EXPECT_EQ(list.getIndexById(id), index) << id;
}

} // namespace
