#pragma once

class TCentral;

// Whoever starts the configuration transfer of a central that has just connected (the
// connect handler of the central link calls it on the main thread).
class TransferWorkers
{
public:
    virtual ~TransferWorkers() = default;
    virtual void startWorker(TCentral *central) = 0;
    // Whether a worker is writing the central's configuration now (main thread). Whoever
    // keeps no record of its workers has none running.
    virtual bool writingConfiguration(const TCentral *central) const { return false; }
};
