/*
 * Counts live IR codes per remote and per blaster and picks the memory slot for a new code. A
 * record is live unless it is pending deletion.
 */
#include "pages/ir/IrLimits.h"

#include "model/IrBlasterRecords.h"

#include <array>

namespace IrLimits {

int liveCodes(const Tiavscanais *remote)
{
    int count = 0;
    if (remote) {
        for (const Tiavsirs *code : remote->liavsirs)
            count += live(code) ? 1 : 0;
    }
    return count;
}

int liveCodes(const Tiavs *blaster)
{
    int count = 0;
    if (blaster) {
        for (const Tiavscanais *remote : blaster->liavscanais)
            count += liveCodes(remote);
    }
    return count;
}

bool IrsDisponiveis(const Tiavs *blaster)
{
    return liveCodes(blaster) < MaxCodesPerBlaster;
}

int GetIRID(const Tiavs *blaster)
{
    // Index 0 stays unused so each key indexes its own entry; keys outside 1..72 are ignored.
    std::array<bool, MaxCodesPerBlaster + 1> used{};
    if (blaster) {
        for (const Tiavscanais *remote : blaster->liavscanais) {
            for (const Tiavsirs *code : remote->liavsirs) {
                if (code->key >= 1 && code->key <= MaxCodesPerBlaster)
                    used[static_cast<size_t>(code->key)] = true;
            }
        }
    }
    // Example: with keys 1, 2 and 4 in use, the result is 3.
    for (int key = 1; key <= MaxCodesPerBlaster; ++key) {
        if (!used[static_cast<size_t>(key)])
            return key;
    }
    return 0;
}

int GetIRKey(int valor, const Tiavs *blaster)
{
    if (!blaster)
        return 0;
    for (const Tiavscanais *remote : blaster->liavscanais) {
        for (const Tiavsirs *code : remote->liavsirs) {
            // Remotes and codes are searched in list order and the first matching id wins.
            if (code->id == valor)
                return code->key;
        }
    }
    return 0;
}

} // namespace IrLimits
