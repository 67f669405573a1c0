#pragma once
// Fixes the module's clock (platform/runtime/Clock.h) at one local moment for the life of the
// object, so stamps and printed dates are exact; the system's clock again afterwards.

#include "platform/runtime/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment) { Clock::Set(moment); }
    FixedClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
        : FixedClock(QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec)))
    {
    }
    ~FixedClock() { Clock::Reset(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    // Moves the fixed moment (a later step of the same test).
    void Set(const QDateTime& moment) { Clock::Set(moment); }
};
