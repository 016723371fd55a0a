#pragma once

class Tiavs;
class Tiavscanais;

// How many IR codes an IR blaster and a remote control may hold, and which memory slot a
// new code takes.
namespace IrLimits {

constexpr int MaxCodesPerBlaster = 72; // memory slots 1..72
constexpr int AddShownUpTo = 14;       // add buttons hidden above this many records
constexpr int MaxRecordsPerRemote = 16;

// A record not pending deletion (negative id with modificado).
template <class Row>
bool live(const Row *row)
{
    return !(row->id < 0 && row->modificado);
}

// Live IR codes of every remote control of the blaster.
int liveCodes(const Tiavs *blaster);
int liveCodes(const Tiavscanais *remote);
// True while the blaster has a free place for one more live code.
bool IrsDisponiveis(const Tiavs *blaster);
// The lowest slot in 1..72 that no code of the blaster uses (pending deletions keep their
// slots until the upload has gone through); 0 when every slot is taken.
int GetIRID(const Tiavs *blaster);
// The key of the blaster's first IR code whose id is `valor`; 0 when none.
int GetIRKey(int valor, const Tiavs *blaster);

} // namespace IrLimits
