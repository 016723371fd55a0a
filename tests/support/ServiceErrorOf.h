#pragma once

#include "cloud/WebServiceError.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

// The message of the WebServiceError that `call` raises; a test failure when it raises none.
inline QString serviceErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const WebServiceError &error) {
        return error.message();
    }
    ADD_FAILURE() << "no WebServiceError";
    return {};
}
