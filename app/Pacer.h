#pragma once

// Every fixed wait of the program goes through a Pacer, so that tests can replace
// real sleeps with a recorder that returns at once.
class Pacer
{
public:
    virtual ~Pacer() = default;
    virtual void wait(int ms) = 0;
};

// Blocks the calling thread for the requested time.
class SleepingPacer final : public Pacer
{
public:
    void wait(int ms) override;
};
