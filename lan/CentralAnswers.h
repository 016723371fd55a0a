#pragma once

#include <QString>

#include <variant>

// The text answers of centrals that the program acts on. Tests run in a fixed order and
// the first match decides; every other text is ignored.

// A device pressed its button after "REGISTER DEVICE".
struct RegisteredDevice
{
    int id = 0;     // device type
    int versao = 0; // firmware version of the device
    int mac = 0;    // address of the device on the central
};

struct RegisterMvxAnswer
{
    bool ok = false;
};

struct CaptureIrError
{};

struct DeleteAllIrAnswer
{
    bool ok = false;
};

using CentralAnswer = std::variant<std::monostate, RegisteredDevice, RegisterMvxAnswer,
                                   CaptureIrError, DeleteAllIrAnswer>;

namespace CentralAnswers {

// A registration whose MAC, V or ID is not a decimal number gives nothing.
CentralAnswer classify(const QString &text);

} // namespace CentralAnswers
