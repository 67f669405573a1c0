// Numbers and dates as texts in the user's locale, both ways, and never in the C library's: the
// format settings come from the locale the test names, the C library runs in another one.

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"

#include "support/LocaleScope.h"

#include <QByteArray>
#include <clocale>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The C library's locale for the life of a test (Qt sets it from the environment in every program).
class CLibraryLocale {
public:
    // With a null name setlocale only reports the current locale. The text it returns may be
    // overwritten by a later call, so it is copied into FSaved before the body changes anything.
    explicit CLibraryLocale(const char* name) : FSaved(std::setlocale(LC_ALL, nullptr))
    {
        // setlocale returns null for a locale the system lacks and then leaves the current one in
        // force. Set() passes that on, so a test can stop instead of running in the wrong locale.
        FSet = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLibraryLocale() { std::setlocale(LC_ALL, FSaved.constData()); }
    bool Set() const { return FSet; }

private:
    QByteArray FSaved;
    bool FSet = false;
};

// Selects the function a row of the table exercises; the switch in the test has one branch for
// each.
enum class Conversion { FloatToStr, FormatFloat, CurrToStrF, TryStrToFloat };

struct ConversionCase {
    const char* name;
    const char* locale;  // of the format settings
    Conversion conversion;
    // The input for the three writing conversions, the expected result for TryStrToFloat. A row
    // whose text is refused puts 0 here, and it isn't compared.
    double value;
    // The expected output when writing, the input when reading.
    QString text;
    bool converts = true;  // TryStrToFloat only: false when the text is refused
};

class LocaleConversion : public ::testing::TestWithParam<ConversionCase> { };

// Each row holds with the C library in the C locale and in the Colombian one.
TEST_P(LocaleConversion, FollowsTheSettingsNotTheCLibrary)
{
    const ConversionCase& c = GetParam();
    // Set once for both passes of the loop: the settings stay the same while the C library's
    // locale changes under them.
    const TFormatSettingsScope formats(c.locale);
    // The two locales differ in the decimal sign, point against comma. A conversion that leaned on
    // printf or strtod would therefore give different results in the two passes, and one of them
    // would fail.
    for (const char* cLocale : {"C.UTF-8", "es_CO.UTF-8"}) {
        SCOPED_TRACE(cLocale);
        // Declared inside the loop, so each pass restores the earlier locale before the next one
        // begins.
        const CLibraryLocale library(cLocale);
        ASSERT_TRUE(library.Set()) << cLocale << " is not installed";
        switch (c.conversion) {
        case Conversion::FloatToStr:
            EXPECT_EQ(c.text, FloatToStr(c.value));
            break;
        case Conversion::FormatFloat:
            // The comma and point in the mask stand for grouping and the decimal sign whatever the
            // locale; the settings decide which characters are written. With Colombia's,
            // 2500000.75 gives "$ 2.500.000,75".
            EXPECT_EQ(c.text, FormatFloat(QStringLiteral("$ #,##0.00"), c.value));
            break;
        case Conversion::CurrToStrF:
            EXPECT_EQ(c.text, CurrToStrF(c.value, 2));
            break;
        case Conversion::TryStrToFloat: {
            // No accepted row expects -1, so a call that reports success without storing a number
            // is caught by the comparison below.
            double read = -1;
            EXPECT_EQ(c.converts, TryStrToFloat(c.text, read));
            if (c.converts) {
                EXPECT_EQ(c.value, read);
                // StrToFloat has to agree with TryStrToFloat on the same text: the same number
                // here, and an error quoting the text as typed where the other returns false.
                EXPECT_EQ(c.value, StrToFloat(c.text));
            } else {
                try {
                    StrToFloat(c.text);
                    ADD_FAILURE() << "no error for " << c.text.toStdString();
                } catch (const EConvertError& e) {
                    EXPECT_EQ(QStringLiteral("'%1' no es un valor de punto flotante válido").arg(c.text), e.Message());
                }
            }
            break;
        }
        }
    }
}

// The locales of the format settings in the tables below, not the C library's, which each test
// sets for itself.
const char* const kC = "C.UTF-8";
const char* const kCo = "es_CO.UTF-8";

// FloatToStr never groups thousands, keeps up to 15 significant digits and turns to an exponent
// for very small or large values: 0.000015 is "1,5E-5". FormatFloat rounds halves away from zero,
// 0.125 to 0,13, and a carry can add a group, 999.995 to 1.000,00. It puts the minus before the
// whole mask, while CurrToStrF places it as the locale says. Reading refuses thousand separators
// even in their own locale, as well as double signs, overflow and "inf".
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleConversion,
    ::testing::Values(
        ConversionCase {"C_FloatToStr_Millions", kC, Conversion::FloatToStr, 2500000.75, "2500000.75"},
        ConversionCase {"Co_FloatToStr_Millions", kCo, Conversion::FloatToStr, 2500000.75, "2500000,75"},
        ConversionCase {"C_FloatToStr_Half", kC, Conversion::FloatToStr, 0.5, "0.5"},
        ConversionCase {"Co_FloatToStr_Half", kCo, Conversion::FloatToStr, 0.5, "0,5"},
        ConversionCase {"Co_FloatToStr_Rate", kCo, Conversion::FloatToStr, 8.5, "8,5"},
        ConversionCase {"Co_FloatToStr_NegativeTenth", kCo, Conversion::FloatToStr, -0.1, "-0,1"},
        ConversionCase {"Co_FloatToStr_Third", kCo, Conversion::FloatToStr, 1.0 / 3.0, "0,333333333333333"},
        ConversionCase {"Co_FloatToStr_Small", kCo, Conversion::FloatToStr, 0.000015, "1,5E-5"},
        ConversionCase {"Co_FloatToStr_Large", kCo, Conversion::FloatToStr, 2.5e20, "2,5E20"},
        ConversionCase {"Co_FloatToStr_Whole", kCo, Conversion::FloatToStr, 85000000, "85000000"},
        ConversionCase {"C_FormatFloat_Millions", kC, Conversion::FormatFloat, 2500000.75, "$ 2,500,000.75"},
        ConversionCase {"Co_FormatFloat_Millions", kCo, Conversion::FormatFloat, 2500000.75, "$ 2.500.000,75"},
        ConversionCase {"C_FormatFloat_Credit", kC, Conversion::FormatFloat, 85000000, "$ 85,000,000.00"},
        ConversionCase {"Co_FormatFloat_Credit", kCo, Conversion::FormatFloat, 85000000, "$ 85.000.000,00"},
        ConversionCase {"Co_FormatFloat_HalfCentUp", kCo, Conversion::FormatFloat, 0.125, "$ 0,13"},
        ConversionCase {"Co_FormatFloat_Negative", kCo, Conversion::FormatFloat, -12.5, "-$ 12,50"},
        ConversionCase {"Co_FormatFloat_RoundsIntoThousands", kCo, Conversion::FormatFloat, 999.995, "$ 1.000,00"},
        ConversionCase {"C_CurrToStrF_Credit", kC, Conversion::CurrToStrF, 85000000, "$ 85,000,000.00"},
        ConversionCase {"Co_CurrToStrF_Credit", kCo, Conversion::CurrToStrF, 85000000, "$ 85.000.000,00"},
        ConversionCase {"C_CurrToStrF_Negative", kC, Conversion::CurrToStrF, -1234.5, "$ -1,234.50"},
        ConversionCase {"Co_CurrToStrF_Negative", kCo, Conversion::CurrToStrF, -1234.5, "-$ 1.234,50"},
        ConversionCase {"Co_Read_Comma", kCo, Conversion::TryStrToFloat, 900.5, "900,5"},
        ConversionCase {"Co_Read_Point", kCo, Conversion::TryStrToFloat, 0, "900.5", false},
        ConversionCase {"C_Read_Point", kC, Conversion::TryStrToFloat, 900.5, "900.5"},
        ConversionCase {"C_Read_Comma", kC, Conversion::TryStrToFloat, 0, "900,5", false},
        ConversionCase {"Co_Read_Thousands", kCo, Conversion::TryStrToFloat, 0, "1.234,5", false},
        ConversionCase {"Co_Read_SignAndExponent", kCo, Conversion::TryStrToFloat, -1500, "-1,5e3"},
        ConversionCase {"Co_Read_PlusAndBlanks", kCo, Conversion::TryStrToFloat, 0.25, " +0,25 "},
        ConversionCase {"Co_Read_WrittenText", kCo, Conversion::TryStrToFloat, 2500000.75, "2500000,75"},
        ConversionCase {"C_Read_TwoSigns", kC, Conversion::TryStrToFloat, 0, "+-5", false},
        ConversionCase {"C_Read_TooLarge", kC, Conversion::TryStrToFloat, 0, "1e400", false},
        ConversionCase {"C_Read_Letters", kC, Conversion::TryStrToFloat, 0, "abc", false},
        ConversionCase {"C_Read_Infinity", kC, Conversion::TryStrToFloat, 0, "inf", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatSettingsFromLocale, ColombiaAndC)
{
    // The locale is passed by name, so the result doesn't depend on the environment the tests run
    // in.
    const TFormatSettings co = TFormatSettings::FromLocale(QStringLiteral("es_CO.UTF-8"));
    EXPECT_EQ(QChar(u','), co.DecimalSeparator);
    EXPECT_EQ(QChar(u'.'), co.ThousandSeparator);
    EXPECT_EQ(QStringLiteral("$"), co.CurrencyString);
    EXPECT_EQ(2, co.CurrencyFormat);  // "$ 1"
    EXPECT_EQ(9, co.NegCurrFormat);  // "-$ 1"
    EXPECT_EQ(2, co.CurrencyDecimals);
    // Colombia's short date has a two-digit year, the C settings' a four-digit one; the date
    // tables further down rely on the difference.
    EXPECT_EQ(QStringLiteral("dd/mm/yy"), co.ShortDateFormat);
    EXPECT_EQ(QChar(u'/'), co.DateSeparator);
    // The name arrays start at 0: months with January, days with Sunday. So index 11 is December
    // and day index 6 is Saturday.
    EXPECT_EQ(QStringLiteral("enero"), co.LongMonthNames[0]);
    EXPECT_EQ(QStringLiteral("dic"), co.ShortMonthNames[11]);
    EXPECT_EQ(QStringLiteral("domingo"), co.LongDayNames[0]);
    EXPECT_EQ(QStringLiteral("sáb"), co.ShortDayNames[6]);

    // The C locale keeps the suite's settings.
    const TFormatSettings c = TFormatSettings::FromLocale(QStringLiteral("C.UTF-8"));
    // The C library's own C locale has neither a thousand separator nor a currency symbol, so
    // these values can't be copied from it.
    EXPECT_EQ(QChar(u'.'), c.DecimalSeparator);
    EXPECT_EQ(QChar(u','), c.ThousandSeparator);
    EXPECT_EQ(QStringLiteral("$"), c.CurrencyString);
    EXPECT_EQ(2, c.CurrencyFormat);
    // Format 12 puts the minus between the symbol and the number, as in "$ -1,234.50"; Colombia's
    // 9 puts it before the symbol.
    EXPECT_EQ(12, c.NegCurrFormat);
    EXPECT_EQ(QStringLiteral("dd/mm/yyyy"), c.ShortDateFormat);
    EXPECT_EQ(QStringLiteral("septiembre"), c.LongMonthNames[8]);
    EXPECT_EQ(QStringLiteral("mié"), c.ShortDayNames[3]);
}

// Every month and day name, in the C settings and in Colombia's: the same Spanish texts.
TEST(FormatSettingsFromLocale, MonthAndDayNamesAreTheSuitesSpanishOnes)
{
    // Each entry is the long name, a blank and the short name, the shape the masks "mmmm mmm" and
    // "dddd ddd" produce. "mar" is right twice, for marzo and for martes.
    const QString months = QStringLiteral(
        "enero ene,febrero feb,marzo mar,abril abr,mayo may,junio jun,julio jul,agosto ago,septiembre sep,"
        "octubre oct,noviembre nov,diciembre dic");
    const QString days = QStringLiteral(
        "domingo dom,lunes lun,martes mar,miércoles mié,jueves jue,viernes vie,sábado sáb");
    for (const char* locale : {"C.UTF-8", "es_CO.UTF-8"}) {
        const TFormatSettingsScope formats(locale);
        QStringList monthTexts, dayTexts;
        // The day is fixed at 1, which exists in every month.
        for (int m = 1; m <= 12; ++m)
            monthTexts << FormatDateTime(QStringLiteral("mmmm mmm"), TDateTime::EncodeDate(2024, m, 1));
        // Starts on a Sunday, so the names come out in the order of the expected text; the seven
        // days run from 3 to 9 March and stay within the month.
        for (int d = 0; d < 7; ++d)
            dayTexts << FormatDateTime(QStringLiteral("dddd ddd"), TDateTime::EncodeDate(2024, 3, 3 + d));
        EXPECT_EQ(months, monthTexts.join(u',')) << locale;
        EXPECT_EQ(days, dayTexts.join(u',')) << locale;  // 2024-03-03 was a Sunday
    }
}

// The environment of one test; each variable given is set, each absent one removed.
class Environment {
public:
    // All five variables are saved and removed before the given ones are set. Otherwise an LC_ALL
    // left over from the machine would override what a case asks for. Only these five are put
    // back, so a case should set no other variable.
    explicit Environment(const std::vector<std::pair<const char*, const char*>>& values)
    {
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MONETARY", "LC_TIME", "LANG"}) {
            // An empty optional marks a variable that was not set, which differs from one set to
            // an empty text; the destructor needs the distinction to remove the first and rewrite
            // the second.
            FSaved.push_back(
                {name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt});
            qunsetenv(name);
        }
        for (const auto& [name, value] : values) qputenv(name, value);
    }
    ~Environment()
    {
        for (const auto& [name, value] : FSaved) {
            if (value) qputenv(name, *value);
            else qunsetenv(name);
        }
    }

private:
    // The names are kept as bare pointers, which is sound because they point to string literals.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> FSaved;
};

struct EnvironmentCase {
    const char* name;
    // Name and value pairs; an empty list means that none of the five variables is set.
    std::vector<std::pair<const char*, const char*>> variables;
    QChar decimal;
    QString shortDate;
    QString currency;  // CurrToStrF(-1234.5, 2)
};

class FormatSettingsFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> { };

// Each category from LC_ALL, else its own variable, else LANG, as the C library resolves them.
TEST_P(FormatSettingsFromEnvironment, TakesEachCategoryAsTheCLibraryWould)
{
    // The environment has to be in place before FromLocale() runs without a name, since that call
    // takes its locales from these variables. The scope object comes before the assignment so that
    // it holds the settings being replaced.
    const Environment environment(GetParam().variables);
    const TFormatSettingsScope saved;
    FormatSettings() = TFormatSettings::FromLocale();
    EXPECT_EQ(GetParam().decimal, FormatSettings().DecimalSeparator);
    EXPECT_EQ(GetParam().shortDate, FormatSettings().ShortDateFormat);
    // One text shows two things at once: the separators used for the digits, and the currency
    // layout with the place of the minus.
    EXPECT_EQ(GetParam().currency, CurrToStrF(-1234.5, 2));
}

// In CategoryOverLang only the numeric category is Colombian. The separators change, but the date
// keeps its four-digit year and the minus stays after the symbol: "$ -1.234,50". In
// AllOverCategory LC_ALL wins over the LC_NUMERIC given beside it. A locale that isn't installed
// gives the same result as no variables at all.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatSettingsFromEnvironment,
    ::testing::Values(
        EnvironmentCase {"Nothing", {}, u'.', "dd/mm/yyyy", "$ -1,234.50"},
        EnvironmentCase {"Lang", {{"LANG", "es_CO.UTF-8"}}, u',', "dd/mm/yy", "-$ 1.234,50"},
        EnvironmentCase {
            "AllOverCategory", {{"LC_ALL", "es_CO.UTF-8"}, {"LC_NUMERIC", "C.UTF-8"}}, u',', "dd/mm/yy", "-$ 1.234,50"},
        EnvironmentCase {"CategoryOverLang",
                         {{"LC_NUMERIC", "es_CO.UTF-8"}, {"LANG", "C.UTF-8"}},
                         u',',
                         "dd/mm/yyyy",
                         "$ -1.234,50"},
        EnvironmentCase {"NotInstalled", {{"LANG", "xx_YY.UTF-8"}}, u'.', "dd/mm/yyyy", "$ -1,234.50"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DateCase {
    const char* name;
    const char* locale;
    QString format;  // empty: DateToStr
    QString text;
};

class LocaleDate : public ::testing::TestWithParam<DateCase> { };

TEST_P(LocaleDate, FormatsWithTheLocalesNamesAndShortDate)
{
    const TFormatSettingsScope formats(GetParam().locale);
    // Held at C, so that Spanish names and Colombian dates can come only from the format settings.
    const CLibraryLocale library("C.UTF-8");
    const TDateTime friday = TDateTime::EncodeDateTime(2024, 2, 9, 7, 5, 3, 0);
    const QString& f = GetParam().format;
    EXPECT_EQ(GetParam().text, f.isEmpty() ? DateToStr(friday) : FormatDateTime(f, friday));
    if (f.isEmpty()) {
        // DateToStr drops the time, so only the date parts can match. In Colombia's format the
        // text is "09/02/24", and reading it back also has to restore the century.
        EXPECT_EQ(friday.DatePart(), StrToDate(GetParam().text).DatePart());
    }
}

// The word de is quoted in the masks because an unquoted d is the day field. The long names match
// in both locales, as the C settings are Spanish too; only the short date differs.
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleDate,
    ::testing::Values(DateCase {"C_ShortDate", kC, "", "09/02/2024"}, DateCase {"Co_ShortDate", kCo, "", "09/02/24"},
                      DateCase {"C_Names", kC, "dddd d 'de' mmmm 'de' yyyy", "viernes 9 de febrero de 2024"},
                      DateCase {"Co_Names", kCo, "dddd d 'de' mmmm 'de' yyyy", "viernes 9 de febrero de 2024"},
                      DateCase {"Co_ShortNames", kCo, "ddd d mmm", "vie 9 feb"},
                      DateCase {"Co_Time", kCo, "hh:nn:ss", "07:05:03"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
