#pragma once
// The module's one clock: every reading of the local date and time goes through it (TDateTime::Now,
// TDateTime::CurrentDate, Clock::Today). A test sets it to a fixed moment so that stamps, dates
// offered to the user and printed dates are exact; unset, it is the system's.
// Time-outs and elapsed-time measures use a steady clock of their own, not this one.

#include <QDate>
#include <QDateTime>

namespace Clock {

QDateTime Now();  // local date and time, to the millisecond
QDate Today();

// Fixes the clock at `moment` (local time) until Reset; it does not advance.
void Set(const QDateTime& moment);
void Reset();
bool IsSet();

}  // namespace Clock
