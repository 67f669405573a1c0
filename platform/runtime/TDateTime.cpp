#include "platform/runtime/TDateTime.h"
#include "platform/runtime/Clock.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysConst.h"
#include "platform/runtime/SysUtils.h"

#include <QCalendar>

#include <cmath>

namespace {
constexpr qint64 kMsPerDay = 86400000;
// A function, not a namespace-scope object: date-times may be built during static initialisation.
QDate Epoch()
{
    return QDate(1899, 12, 30);
}

// The days of 0001-01-01 and 9999-12-31, the runtime's first and last dates.
constexpr qint64 kFirstDay = -693593;
constexpr qint64 kLastDay = 2958465;

// Splits a date-time into whole days and milliseconds of the day, as the runtime does:
// the fraction's magnitude is the time, also for dates before the epoch. A value that is no
// date (NaN, an infinity, outside the first and last dates) is the runtime's conversion error,
// raised before anything is cast.
void Split(double value, qint64& days, qint64& ms)
{
    if (!(value > double(kFirstDay - 1) && value < double(kLastDay + 1)))
        throw EConvertError(SysConst::InvalidDateTime(FloatToStr(value)));
    qint64 total = std::llround(value * kMsPerDay);
    if (value >= 0) {
        days = total / kMsPerDay;
        ms = total % kMsPerDay;
    } else {
        double whole = std::trunc(value);
        days = qint64(whole);
        ms = std::llround(std::fabs(value - whole) * kMsPerDay);
        if (ms >= kMsPerDay) {
            ms -= kMsPerDay;
            days -= 1;
        }
    }
    // The last millisecond may round up into the day after the last date.
    if (days < kFirstDay || days > kLastDay) throw EConvertError(SysConst::InvalidDateTime(FloatToStr(value)));
}
}  // namespace

bool IsLeapYear(int year)
{
    return QDate::isLeapYear(year);
}

int DaysInAMonth(int year, int month)
{
    if (month < 1 || month > 12) throw EConvertError(SysConst::DateEncodeError());
    return QCalendar().daysInMonth(month, year);
}

TDateTime TDateTime::EncodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        throw EConvertError(SysConst::DateEncodeError());
    return TDateTime(double(Epoch().daysTo(QDate(year, month, day))));
}

TDateTime TDateTime::EncodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError(SysConst::TimeEncodeError());
    return TDateTime(double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMsPerDay);
}

TDateTime TDateTime::EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    double d = EncodeDate(year, month, day).Val;
    double t = EncodeTime(hour, minute, second, msec).Val;
    // Noon on 1899-12-29 is -1 - 0.5 = -1.5, which Split reads back as day -1, 12:00.
    return TDateTime(d >= 0 ? d + t : d - t);
}

void TDateTime::DecodeDate(int& year, int& month, int& day) const
{
    QDate d = DatePart();
    year = d.year();
    month = d.month();
    day = d.day();
}

void TDateTime::DecodeTime(int& hour, int& minute, int& second, int& msec) const
{
    qint64 days, ms;
    Split(Val, days, ms);
    hour = int(ms / 3600000);
    minute = int(ms / 60000 % 60);
    second = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

QDate TDateTime::DatePart() const
{
    qint64 days, ms;
    Split(Val, days, ms);
    return Epoch().addDays(days);
}

TDateTime TDateTime::Now()
{
    return FromQDateTime(Clock::Now());
}

TDateTime TDateTime::CurrentDate()
{
    return TDateTime(double(Epoch().daysTo(Clock::Today())));
}

QDateTime TDateTime::ToQDateTime() const
{
    qint64 days, ms;
    Split(Val, days, ms);
    return QDateTime(Epoch().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

TDateTime TDateTime::FromQDateTime(const QDateTime& value)
{
    // An invalid value becomes zero, which callers cannot tell from 1899-12-30 00:00.
    if (!value.isValid()) return TDateTime(0.0);
    qint64 days = Epoch().daysTo(value.date());
    double t = double(value.time().msecsSinceStartOfDay()) / kMsPerDay;
    return TDateTime(days >= 0 ? double(days) + t : double(days) - t);
}
