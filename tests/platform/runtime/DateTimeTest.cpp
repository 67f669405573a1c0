/*
 * Pins down the day-number arithmetic of TDateTime and the text routines built on it. Dates are
 * encoded to a double whose whole part counts days and whose fraction is the time, then decoded,
 * formatted or parsed back and compared. Invalid input has to surface as EConvertError, in two
 * tests with the exact Spanish message. Tests that depend on the shared format settings save them
 * first and put them back, so that the order of the tests doesn't matter.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TDateTime.h"

#include "support/LocaleScope.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(TDateTime, EpochAndKnownDays)
{
    // Day 0 is 1899-12-30, so 1900-01-01 is day 2; earlier dates are negative.
    EXPECT_EQ(0.0, TDateTime::EncodeDate(1899, 12, 30).Val);
    EXPECT_EQ(2.0, TDateTime::EncodeDate(1900, 1, 1).Val);
    EXPECT_EQ(45323.0, TDateTime::EncodeDate(2024, 2, 1).Val);
    EXPECT_LT(TDateTime(0.0).Val, TDateTime::EncodeDate(1900, 1, 1).Val);
}

struct MonthCase {
    int year, month, days;
};

class DaysInMonthTest : public ::testing::TestWithParam<MonthCase> { };

TEST_P(DaysInMonthTest, Gregorian)
{
    EXPECT_EQ(GetParam().days, DaysInAMonth(GetParam().year, GetParam().month));
}

// A century year is a leap year only when 400 divides it: 1600 and 2000 have 29 days in February,
// 1900 and 2100 have 28.
INSTANTIATE_TEST_SUITE_P(Cases, DaysInMonthTest,
                         ::testing::Values(MonthCase {2024, 2, 29}, MonthCase {2023, 2, 28}, MonthCase {1900, 2, 28},
                                           MonthCase {2000, 2, 29}, MonthCase {2023, 12, 31}, MonthCase {2024, 4, 30},
                                           MonthCase {2024, 1, 31}, MonthCase {1600, 2, 29}, MonthCase {2100, 2, 28},
                                           MonthCase {1, 1, 31}, MonthCase {9999, 12, 31}));

TEST(TDateTime, AMonthOutsideTheYearIsTheRuntimesEncodeError)
{
    for (int month : {0, 13}) {
        try {
            DaysInAMonth(2024, month);
            // Reached only when no exception was thrown; without it a silent return would pass.
            ADD_FAILURE() << month;
        } catch (const EConvertError& e) {
            EXPECT_EQ(QStringLiteral("Argumento no válido para codificar una fecha"), e.Message());
        }
    }
}

TEST(TDateTime, LastMillisecondOfAMonthRoundTrips)
{
    // 29 February 2024 is day 45351, so this value lies one millisecond short of 45352. Rounding
    // the time up anywhere would show as 1 March at midnight.
    TDateTime end = TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999);
    TDateTime next = TDateTime::EncodeDate(2024, 3, 1);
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
    // Compared as exact doubles: the trip through QDateTime has to rebuild the same bits, not just
    // the same millisecond.
    EXPECT_EQ(end.Val, TDateTime::FromQDateTime(end.ToQDateTime()).Val);
}

TEST(TDateTime, InvalidDatesRaiseConvertError)
{
    // Each call is just past a limit: 29 February in a common year, month 13, hour 24.
    EXPECT_THROW(TDateTime::EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(TDateTime::EncodeDate(2023, 13, 1), EConvertError);
    EXPECT_THROW(TDateTime::EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(TDateTime, FormatsAndParsesWithTheShortDateFormat)
{
    // FormatSettings() gives a reference to settings that outlive this test, so a copy is kept and
    // assigned back at the end.
    TFormatSettings saved = FormatSettings();
    FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    FormatSettings().DateSeparator = u'/';
    TDateTime v = TDateTime::EncodeDateTime(2024, 2, 9, 7, 5, 3, 0);
    EXPECT_EQ(QStringLiteral("09/02/2024"), DateToStr(v));
    EXPECT_EQ(QStringLiteral("09/02/2024 07:05:03"), DateTimeToStr(v));
    // In these masks mm is the month and nn the minutes.
    EXPECT_EQ(QStringLiteral("2024-02-09 07:05:03.000"), FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), v));
    EXPECT_EQ(v.Val, StrToDateTime(QStringLiteral("09/02/2024 07:05:03")).Val);
    EXPECT_THROW(StrToDate(QStringLiteral("31/02/2024")), EConvertError);
    // A short date format of blanks alone counts as none: the date still comes out as day, month
    // and four-digit year.
    FormatSettings().ShortDateFormat = QStringLiteral("  ");
    EXPECT_EQ(QStringLiteral("09/02/2024"), DateToStr(v));
    FormatSettings() = saved;
}

struct NoDateCase {
    const char* name;
    double value;
    QString shown;  // the value as the message writes it
};

class NoDateTest : public ::testing::TestWithParam<NoDateCase> { };

// A double that is no date (NaN, an infinity, before 0001-01-01 or after 9999-12-31) is the
// runtime's conversion error in every date routine, before any table is read or value cast.
TEST_P(NoDateTest, EveryDateRoutineRaisesTheConversionError)
{
    const TFormatSettingsScope formats;
    const TDateTime v(GetParam().value);
    const QString message = QStringLiteral("'%1' no es una fecha y hora válida").arg(GetParam().shown);
    // Records a routine that returns normally as a failure and goes on, so one run reports every
    // routine that misses the error. The routine's name is added because the expected message is
    // the same for all of them.
    auto expectError = [&](const char* routine, const std::function<void()>& f) {
        try {
            f();
            ADD_FAILURE() << routine << " gave no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(message, e.Message()) << routine;
        }
    };
    expectError("FormatDateTime", [&] { FormatDateTime(QStringLiteral("dddd d 'de' mmmm yyyy hh:nn"), v); });
    expectError("DateToStr", [&] { DateToStr(v); });
    expectError("DateTimeToStr", [&] { DateTimeToStr(v); });
    // The variables stay uninitialised, which is fine as long as the call throws: nothing reads
    // them afterwards.
    expectError("DecodeDate", [&] {
        int y, m, d;
        v.DecodeDate(y, m, d);
    });
    expectError("DecodeTime", [&] {
        int h, m, s, ms;
        v.DecodeTime(h, m, s, ms);
    });
    expectError("ToQDateTime", [&] { v.ToQDateTime(); });
}

// The valid days run from -693593 (0001-01-01) to 2958465 (9999-12-31), so -693594 and 2958466 are
// the nearest whole days outside. 1.1e14 days times 86,400,000 is about 9.5e21 milliseconds,
// beyond the 9.2e18 a 64-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoDateTest,
    ::testing::Values(NoDateCase {"NaN", std::nan(""), "NAN"}, NoDateCase {"Infinity", HUGE_VAL, "INF"},
                      NoDateCase {"MinusInfinity", -HUGE_VAL, "-INF"}, NoDateCase {"FarFuture", 1e20, "1E20"},
                      NoDateCase {"FarPast", -1e20, "-1E20"}, NoDateCase {"Year10000", 2958466.0, "2958466"},
                      NoDateCase {"LastMillisecondRoundsIntoYear10000", 2958465.9999999999, "2958466"},
                      NoDateCase {"BeforeYear1", -693594.0, "-693594"},
                      NoDateCase {"BeyondInt64Milliseconds", 1.1e14, "110000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the cases above: both end days are themselves valid and must format.
TEST(TDateTime, FirstAndLastDatesFormat)
{
    const TFormatSettingsScope formats;
    EXPECT_EQ(-693593.0, TDateTime::EncodeDate(1, 1, 1).Val);
    EXPECT_EQ(2958465.0, TDateTime::EncodeDate(9999, 12, 31).Val);
    EXPECT_EQ(QStringLiteral("lunes 01/01/0001"),
              FormatDateTime(QStringLiteral("dddd dd/mm/yyyy"), TDateTime(-693593.0)));
    // At this size neighbouring doubles are about 0.04 ms apart, so the last millisecond can still
    // be told from midnight of day 2958466.
    EXPECT_EQ(QStringLiteral("viernes 31/12/9999 23:59:59.999"),
              FormatDateTime(QStringLiteral("dddd dd/mm/yyyy hh:nn:ss.zzz"),
                             TDateTime::EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)));
}

}  // namespace
