#pragma once

#include <optional>

class Tiavsirs;

// Where the IR re-send worker sends each code: main thread only. After a store that sent
// the code, the worker's storeSent must follow once the store command has gone out, then
// the central's answer through its respostaIR; a code whose datagrams could not be sent
// gets a failing answer instead.
class IrCodeStore
{
public:
    virtual ~IrCodeStore() = default;
    // Writes the code into the central of its own blaster and asks it to store it under its
    // key. Answers how many milliseconds from now the store command is due; nothing when
    // the code failed its checks and nothing was sent.
    virtual std::optional<int> store(Tiavsirs *code) = 0;
};
