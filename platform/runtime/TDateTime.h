#pragma once
// The runtime's date-time: days since 1899-12-30 as a double, the fraction being the time of day.
// Zero (1899-12-30 00:00) lies before every real date the module handles.

#include <QDateTime>

class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr TDateTime(double value) : Val(value) { }

    constexpr operator double() const { return Val; }
    constexpr double Value() const { return Val; }

    // Raise EConvertError for an invalid date or time.
    static TDateTime EncodeDate(int year, int month, int day);
    static TDateTime EncodeTime(int hour, int minute, int second, int msec);
    static TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);

    void DecodeDate(int& year, int& month, int& day) const;
    void DecodeTime(int& hour, int& minute, int& second, int& msec) const;

    static TDateTime Now();  // the module's clock (Clock.h): local date and time, to the millisecond
    static TDateTime CurrentDate();  // the clock's today, 00:00

    QDateTime ToQDateTime() const;  // local time, no time zone conversion
    static TDateTime FromQDateTime(const QDateTime& value);
    QDate DatePart() const;

    double Val = 0.0;
};

// The Gregorian calendar, as QDate keeps it (no year 0: a year 0 has no days).
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);  // EConvertError for a month outside 1..12
