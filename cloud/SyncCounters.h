#pragma once

class TBancoDados;
class TCentral;

// How many records of the central wait for an upload: the central itself, its devices
// and their loads, its IR blasters with their channels and codes, its keypads and their
// keys. Used to ask before leaving a central with unsent changes.
int GetQuantModified(const TCentral *C);

// How many records of the whole database wait for an upload, counting cameras, devices,
// IR blasters, channels, codes and keypads. Sorts each central's cameras, devices and IR
// blasters by id as the sweeps do. Used when the window is closed.
int CountNeedSync(TBancoDados *database);
