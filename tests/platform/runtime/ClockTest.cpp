// The module's one clock: what reads "now" and "today" gets the moment a test fixes, and the
// system's time again once it is released.

#include "platform/runtime/Clock.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TDateTime.h"

#include "support/FixedClock.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, NowAndTodayAreTheFixedMoment)
{
    const FixedClock clock(2026, 2, 28, 23, 59, 58, 999);
    EXPECT_EQ(QStringLiteral("28/02/2026 23:59:58.999"),
              TDateTime::Now().ToQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz")));
    EXPECT_EQ(TDateTime::EncodeDate(2026, 2, 28).Val, TDateTime::CurrentDate().Val);
    EXPECT_EQ(QDate(2026, 2, 28), Clock::Today());
}

TEST(Clock, ReleasedItIsTheSystemsAgain)
{
    {
        const FixedClock clock(1999, 1, 1);
        EXPECT_TRUE(Clock::IsSet());
    }
    EXPECT_FALSE(Clock::IsSet());
    EXPECT_NE(QDate(1999, 1, 1), Clock::Today());
}

// A date typed without its year takes the clock's; a two-digit year falls in the 50 years
// either side of the clock's year.
struct TypedDateCase {
    const char* name;
    int clockYear;
    const char* typed;
    const char* taken;
};
void PrintTo(const TypedDateCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClockTypedDate : public ::testing::TestWithParam<TypedDateCase> { };

TEST_P(ClockTypedDate, TakesItsYearFromTheClock)
{
    const TypedDateCase& c = GetParam();
    const TFormatSettingsScope settings;
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    FormatSettings().DateSeparator = u'/';
    const FixedClock clock(c.clockYear, 6, 15);
    EXPECT_EQ(QString::fromLatin1(c.taken), StrToDate(QString::fromLatin1(c.typed)).DatePart().toString(Qt::ISODate));
}

INSTANTIATE_TEST_SUITE_P(Years, ClockTypedDate,
                         ::testing::Values(TypedDateCase {"NoYear2026", 2026, "05/03", "2026-03-05"},
                                           TypedDateCase {"NoYear1998", 1998, "05/03", "1998-03-05"},
                                           TypedDateCase {"TwoDigitsIn2026", 2026, "05/03/30", "2030-03-05"},
                                           TypedDateCase {"TwoDigitsIn1975", 1975, "05/03/30", "1930-03-05"},
                                           TypedDateCase {"TwoDigitsAtTheWindowsStart", 2026, "05/03/76", "1976-03-05"},
                                           TypedDateCase {"TwoDigitsBeforeTheWindow", 2026, "05/03/75", "2075-03-05"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
