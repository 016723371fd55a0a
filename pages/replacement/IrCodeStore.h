#pragma once

class Tiavsirs;

// Where the IR re-send worker sends each code: main thread only. The central's answer
// to the store request must reach the worker's respostaIR afterwards.
class IrCodeStore
{
public:
    virtual ~IrCodeStore() = default;
    // Writes the code into the central and asks it to store it under its key; false when
    // the code failed its checks and nothing was sent.
    virtual bool store(Tiavsirs *code) = 0;
};
