/*
 * Checks date values stored as a count of days with the time as the fraction: encoding and
 * decoding, the calendar rules, and conversion to and from text. The text test changes the shared
 * format settings, so it keeps a copy and puts it back at the end.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TDateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(TDateTime, EpochAndKnownDays)
{
    // Day zero is 30 December 1899, so 1 January 1900 is two days later.
    EXPECT_EQ(0.0, TDateTime::EncodeDate(1899, 12, 30).Val);
    EXPECT_EQ(2.0, TDateTime::EncodeDate(1900, 1, 1).Val);
    EXPECT_EQ(45323.0, TDateTime::EncodeDate(2024, 2, 1).Val);
    EXPECT_LT(TDateTime(0.0).Val, TDateTime::EncodeDate(1900, 1, 1).Val);
}

struct MonthCase {
    int year, month, days;
};

class DaysInMonthTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(DaysInMonthTest, Gregorian)
{
    EXPECT_EQ(GetParam().days, DaysInAMonth(GetParam().year, GetParam().month));
}

// 1900 and 2000 cover the century rule: a year divisible by 100 is a leap year only if 400 divides
// it too.
INSTANTIATE_TEST_SUITE_P(Cases, DaysInMonthTest, ::testing::Values(
    MonthCase{2024, 2, 29}, MonthCase{2023, 2, 28}, MonthCase{1900, 2, 28}, MonthCase{2000, 2, 29},
    MonthCase{2023, 12, 31}, MonthCase{2024, 4, 30}, MonthCase{2024, 1, 31}));

TEST(TDateTime, LastMillisecondOfAMonthRoundTrips)
{
    TDateTime end = TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999);
    TDateTime next = TDateTime::EncodeDate(2024, 3, 1);
    // One millisecond is 1/86400000 of a day, so the fraction is just below 1. Rounding it up
    // while decoding would turn the moment into 1 March.
    EXPECT_LT(end.Val, next.Val);
    int y, m, d, h, mi, s, ms;
    end.DecodeDate(y, m, d);
    end.DecodeTime(h, mi, s, ms);
    EXPECT_EQ(2024, y);
    EXPECT_EQ(2, m);
    EXPECT_EQ(29, d);
    EXPECT_EQ(23, h);
    EXPECT_EQ(59, mi);
    EXPECT_EQ(59, s);
    EXPECT_EQ(999, ms);
    EXPECT_EQ(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), end.ToQDateTime());
    EXPECT_EQ(end.Val, TDateTime::FromQDateTime(end.ToQDateTime()).Val);
}

TEST(TDateTime, InvalidDatesRaiseConvertError)
{
    EXPECT_THROW(TDateTime::EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(TDateTime::EncodeDate(2023, 13, 1), EConvertError);
    EXPECT_THROW(TDateTime::EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(TDateTime, FormatsAndParsesWithTheShortDateFormat)
{
    TFormatSettings saved = FormatSettings();
    FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    FormatSettings().DateSeparator = u'/';
    TDateTime v = TDateTime::EncodeDateTime(2024, 2, 9, 7, 5, 3, 0);
    EXPECT_EQ(QStringLiteral("09/02/2024"), DateToStr(v));
    EXPECT_EQ(QStringLiteral("09/02/2024 07:05:03"), DateTimeToStr(v));
    // In this format mm is the month and nn the minutes.
    EXPECT_EQ(QStringLiteral("2024-02-09 07:05:03.000"), FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), v));
    EXPECT_EQ(v.Val, StrToDateTime(QStringLiteral("09/02/2024 07:05:03")).Val);
    EXPECT_THROW(StrToDate(QStringLiteral("31/02/2024")), EConvertError);
    // A blank format does not give a blank date; the result is still in day, month, year order.
    FormatSettings().ShortDateFormat = QStringLiteral("  ");
    EXPECT_EQ(QStringLiteral("09/02/2024"), DateToStr(v));
    FormatSettings() = saved;
}

}  // namespace
