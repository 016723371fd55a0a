#include "ui/main/PageTable.h"

std::vector<PageStep> pageSteps(const PageTable &table)
{
    std::vector<PageStep> steps;
    for (const PageRow &row : table) {
        if (row.step.isEmpty())
            continue;
        const bool known = std::any_of(steps.begin(), steps.end(), [&row](const PageStep &step) {
            return step.picture == row.step;
        });
        if (!known)
            steps.push_back({row.step, row.stepCaption});
    }
    return steps;
}

int stepIndexOf(const PageTable &table, int rowIndex)
{
    const QString &step = table.at(rowIndex).step;
    if (step.isEmpty())
        return -1;
    const std::vector<PageStep> steps = pageSteps(table);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].picture == step)
            return int(i);
    }
    return -1;
}

int rowIndexOf(const PageTable &table, int id)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == id)
            return int(i);
    }
    return -1;
}
