#pragma once
// The message a user would read from what an action raised.

#include "platform/runtime/Exceptions.h"

#include <QString>

// Runs `f` and gives the message of the Exception it raised ("" when none).
template <typename F> QString MessageOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}
