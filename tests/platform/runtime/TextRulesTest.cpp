/*
 * Checks the runtime's text helpers: trimming, case change, conversion between text and numbers,
 * number formatting, comma text splitting and the string list. Much of it is table driven: a row
 * struct holds a name, an input and the expected result, a parameterized fixture carries the row,
 * and one test body runs per row. Conversions that can fail are checked for the refusal as well as
 * the value, either through the exact exception message or through an untouched output variable.
 * The formatting tests write to the object returned by FormatSettings(), which the formatting
 * functions read, so they set the separators they depend on before calling.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TStringList.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    // Becomes the suffix of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    QString in;
    QString out;
};

class TrimTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(TrimTest, RemovesCodesUpTo32AtBothEnds)
{
    // QString treats null and empty as equal, so the rows that expect QString() do not tell which
    // of the two Trim returned.
    EXPECT_EQ(GetParam().out, Trim(GetParam().in));
}

// Only the ends are cut: the tab between x and y stays. The no-break space has code 160, above the
// limit of 32, so it stays even at the ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimTest,
    ::testing::Values(TextCase {"blanks", QStringLiteral("  a b  "), QStringLiteral("a b")},
                      TextCase {"tabs_and_controls", QStringLiteral("\t\x01 x\ty \r\n"), QStringLiteral("x\ty")},
                      TextCase {"only_blanks", QStringLiteral(" \t "), QString()},
                      TextCase {"nbsp_is_kept", QStringLiteral("\u00A0a\u00A0"), QStringLiteral("\u00A0a\u00A0")},
                      TextCase {"empty", QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpperCase, ChangesOnlyAsciiLetters)
{
    // Letters outside ASCII pass through unchanged in both directions: ñ stays lower case here
    // while "andes" becomes "ANDES".
    EXPECT_EQ(QStringLiteral("ANDES ÁÉÍ ñ Ñ"), UpperCase(QStringLiteral("andes ÁÉÍ ñ Ñ")));
    EXPECT_EQ(QStringLiteral("and ñ"), LowerCase(QStringLiteral("AND ñ")));
}

struct IntCase {
    const char* name;
    QString in;
    bool ok;
    // Compared only when ok is true; the refused rows carry 0 as a filler.
    int32_t value;
};

class StrToIntTest : public ::testing::TestWithParam<IntCase> { };

TEST_P(StrToIntTest, AcceptsSignAndDigitsOnly)
{
    const IntCase& c = GetParam();
    if (c.ok) {
        EXPECT_EQ(c.value, StrToInt(c.in));
    } else {
        // FAIL() returns from the test when no error comes. Another exception type is not caught
        // here and fails the test too.
        try {
            StrToInt(c.in);
            FAIL() << "no error for " << c.in.toStdString();
        } catch (const EConvertError& e) {
            // The message quotes the input exactly as given, so "12 " appears with its trailing
            // blank.
            EXPECT_EQ(QStringLiteral("'%1' no es un valor entero válido").arg(c.in), e.Message());
        }
    }
}

// Blanks are accepted in front but not behind, and $ starts a hexadecimal number: $1F is 1 * 16 +
// 15 = 31. $FFFFFFFF is 4294967295 and is refused, not read as -1. The wrapping rows catch a range
// check made after 64-bit overflow: 18446744073709552616 is 2^64 + 1000 and would wrap to 1000,
// while 18446744071562067968 is 2^64 - 2^31 and would wrap to exactly INT32_MIN.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToIntTest,
    ::testing::Values(IntCase {"plain", "2010", true, 2010}, IntCase {"signed", "-15", true, -15},
                      IntCase {"plus", "+7", true, 7}, IntCase {"leading_blank", " 12", true, 12},
                      IntCase {"hex", "$1F", true, 31}, IntCase {"max", "2147483647", true, 2147483647},
                      IntCase {"overflow", "2147483648", false, 0}, IntCase {"trailing_blank", "12 ", false, 0},
                      IntCase {"decimal", "1.5", false, 0}, IntCase {"letters", "12a", false, 0},
                      IntCase {"empty", "", false, 0}, IntCase {"sign_only", "-", false, 0},
                      IntCase {"min", "-2147483648", true, INT32_MIN}, IntCase {"below_min", "-2147483649", false, 0},
                      IntCase {"hex_beyond_32_bits", "$FFFFFFFF", false, 0},
                      IntCase {"wraps_past_64_bits", "18446744073709552616", false, 0},
                      IntCase {"hex_wraps_past_64_bits", "0x10000000000000064", false, 0},
                      IntCase {"wraps_to_min", "18446744071562067968", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Int64Case {
    const char* name;
    QString in;
    bool ok;
    int64_t value;
};

class TryStrToInt64Test : public ::testing::TestWithParam<Int64Case> { };

// A value that no 64-bit integer holds is refused, never taken wrapped.
TEST_P(TryStrToInt64Test, RefusesWhatDoesNotFit)
{
    const Int64Case& c = GetParam();
    // No row expects 7, so a refused conversion that still wrote its output would show up.
    int64_t v = 7;
    EXPECT_EQ(c.ok, TryStrToInt64(c.in, v));
    // On refusal the output variable must keep the value it had before the call.
    EXPECT_EQ(c.ok ? c.value : 7, v);
}

// The limit depends on the sign: $8000000000000000 is 2^63, one above the maximum, yet with a
// minus sign it is exactly the minimum. The magnitude decides, not the number of digits, so a long
// run of leading zeros before 42 is accepted.
INSTANTIATE_TEST_SUITE_P(Cases, TryStrToInt64Test,
                         ::testing::Values(Int64Case {"max", "9223372036854775807", true, INT64_MAX},
                                           Int64Case {"min", "-9223372036854775808", true, INT64_MIN},
                                           Int64Case {"above_max", "9223372036854775808", false, 0},
                                           Int64Case {"below_min", "-9223372036854775809", false, 0},
                                           Int64Case {"wraps_to_1000", "18446744073709552616", false, 0},
                                           Int64Case {"hex_wraps_to_100", "0x10000000000000064", false, 0},
                                           Int64Case {"hex_max", "$7FFFFFFFFFFFFFFF", true, INT64_MAX},
                                           Int64Case {"hex_min", "-$8000000000000000", true, INT64_MIN},
                                           Int64Case {"hex_above_max", "$8000000000000000", false, 0},
                                           Int64Case {"twenty_digits", "99999999999999999999", false, 0},
                                           Int64Case {"leading_zeros", "000000000000000000000000042", true, 42}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FloatCase {
    const char* name;
    double in;
    QString out;
};

class FloatToStrTest : public ::testing::TestWithParam<FloatCase> { };

TEST_P(FloatToStrTest, GeneralFormatWith15Digits)
{
    // The result depends on the shared separator, so the test sets it rather than rely on what ran
    // before.
    FormatSettings().DecimalSeparator = u'.';
    EXPECT_EQ(GetParam().out, FloatToStr(GetParam().in));
}

// One third is cut to 15 significant digits, and a whole number of 15 digits still prints without
// an exponent. The exponent carries no plus sign and no padding zeros: 1E20 and 1E-5.
INSTANTIATE_TEST_SUITE_P(Cases, FloatToStrTest,
                         ::testing::Values(FloatCase {"whole", 123, "123"}, FloatCase {"tenth", 0.1, "0.1"},
                                           FloatCase {"negative", -2.5, "-2.5"}, FloatCase {"zero", 0, "0"},
                                           FloatCase {"fifteen_digits", 27556.035327085, "27556.035327085"},
                                           FloatCase {"rounded_to_15", 1.0 / 3.0, "0.333333333333333"},
                                           FloatCase {"big_whole", 123456789012345.0, "123456789012345"},
                                           FloatCase {"exponent", 1e20, "1E20"}, FloatCase {"small", 0.00001, "1E-5"},
                                           FloatCase {"identification", 1020304050.0, "1020304050"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatFloat, DisplayFormatsWithSeparatorsOfTheSettings)
{
    // A copy of the settings, put back at the end because the separators changed below are shared.
    // EXPECT_EQ does not return on a mismatch, so a failed comparison still reaches the restoring
    // line.
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = u'.';
    FormatSettings().ThousandSeparator = u',';
    EXPECT_EQ(QStringLiteral("$ 1,234,567.89"), FormatFloat(QStringLiteral("$ #,##0.00"), 1234567.891));
    EXPECT_EQ(QStringLiteral("$ 0.00"), FormatFloat(QStringLiteral("$ #,##0.00"), 0));
    // The minus sign goes before the literal "$ " of the format, not next to the digits.
    EXPECT_EQ(QStringLiteral("-$ 12.50"), FormatFloat(QStringLiteral("$ #,##0.00"), -12.5));
    // 0.125 is exact in binary, so this is a true tie; it rounds away from zero to 0.13, where
    // half to even would give 0.12.
    EXPECT_EQ(QStringLiteral("0.13"), FormatFloat(QStringLiteral("0.00"), 0.125));
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    // The format keeps "," and "." as placeholders; the characters printed come from the settings,
    // here swapped.
    EXPECT_EQ(QStringLiteral("$ 10.000.000,00"), FormatFloat(QStringLiteral("$ #,##0.00"), 1e7));
    EXPECT_EQ(QStringLiteral("$ 27.556,04"), CurrToStrF(27556.035327085, 2));
    FormatSettings() = saved;
}

struct CommaCase {
    const char* name;
    QString in;
    QStringList out;
};

class CommaTextTest : public ::testing::TestWithParam<CommaCase> { };

TEST_P(CommaTextTest, SplitsAsTheRuntime)
{
    EXPECT_EQ(GetParam().out, SplitCommaText(GetParam().in));
}

// A comma always opens a further item, so "a," gives two, but with a blank after it "a, " gives
// one. Inside quotes commas and blanks are kept and a doubled quote stands for one. A NUL ends the
// text even within quotes, so z is never reached in the last row; those inputs pass their length
// because a plain literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommaTextTest,
    ::testing::Values(CommaCase {"two_quoted", R"("VBiEmple.exe","VNmContr.exe")", {"VBiEmple.exe", "VNmContr.exe"}},
                      CommaCase {"quoted_keeps_comma_and_blank", R"("a, b",c)", {"a, b", "c"}},
                      CommaCase {"doubled_quote", R"("say ""hi""",x)", {"say \"hi\"", "x"}},
                      CommaCase {"blank_separates", "a b,c", {"a", "b", "c"}},
                      CommaCase {"empty_between_commas", "a,,b", {"a", "", "b"}},
                      CommaCase {"trailing_comma", "a,", {"a", ""}}, CommaCase {"trailing_comma_blank", "a, ", {"a"}},
                      CommaCase {"leading_blanks", "  \t a", {"a"}}, CommaCase {"empty", "", {}},
                      CommaCase {"unclosed_quote", "\"abc", {"abc"}},
                      CommaCase {"unquoted_nul_ends_the_text", QString::fromUtf8("a\0b,c", 5), {"a"}},
                      CommaCase {"nul_first", QString::fromUtf8("\0a", 2), {}},
                      CommaCase {"nul_after_comma", QString::fromUtf8("a,\0b", 4), {"a", ""}},
                      CommaCase {"nul_in_quotes", QString::fromUtf8("\"x\0y\",z", 7), {"x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TStringList, IndexErrorsAndText)
{
    TStringList l {"a", "", "a"};
    EXPECT_EQ(3, l.Count());
    // Every line gets a line feed after it, the last one included, and the empty item stays as an
    // empty line.
    EXPECT_EQ(QStringLiteral("a\n\na\n"), l.Text());
    try {
        // The list has 3 items, so 3 is the first index past the end.
        l.Strings(3);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(QStringLiteral("Índice de lista fuera de los límites (3)"), e.Message());
    }
    // Replaces the former items. CR LF and LF both end a line, and the last line needs no break.
    l.SetText(QStringLiteral("x\r\ny\nz"));
    EXPECT_EQ(QStringList({"x", "y", "z"}), l.List());
}

}  // namespace
