#pragma once

#include <QString>

namespace cloudsim {

// What a service operation answers: an integer, a text, or a SOAP fault.
struct ServiceResult
{
    enum class Kind { Int, Text, Fault };
    Kind kind = Kind::Int;
    int number = 0;
    QString text;

    static ServiceResult ofInt(int value) { return {Kind::Int, value, {}}; }
    static ServiceResult ofText(const QString &value) { return {Kind::Text, 0, value}; }
    static ServiceResult fault(const QString &message) { return {Kind::Fault, 0, message}; }
};

} // namespace cloudsim
