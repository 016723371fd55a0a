/*
 * Derives the step bar's steps from the page table and finds a row's place by page id, each by a
 * linear scan of the rows in order.
 */
#include "ui/main/PageTable.h"

#include <algorithm>

PageSteps pageSteps(const PageTable &table)
{
    PageSteps result;
    for (const PageRow &row : table) {
        if (row.step.isEmpty()) {
            result.stepOfRow.push_back(-1);
            continue;
        }
        const auto known =
            std::find_if(result.steps.begin(), result.steps.end(),
                         [&row](const PageStep &step) { return step.picture == row.step; });
        // On no match the distance is steps.size(), the place the push below gives the new step;
        // e.g. rows naming steps A, B, A yield 0, 1, 0.
        result.stepOfRow.push_back(int(known - result.steps.begin()));
        if (known == result.steps.end())
            result.steps.push_back({row.step, row.stepCaption});
    }
    return result;
}

int rowIndexOf(const PageTable &table, int id)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == id)
            return int(i);
    }
    return -1;
}
