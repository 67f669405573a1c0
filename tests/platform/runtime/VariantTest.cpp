/*
 * Checks the Variant value type: which type tag a value gets, how it converts to text and numbers,
 * how arrays are copied, and which conversions are refused. Single tests cover the ordinary
 * behaviour. A table of values outside the 64-bit integer range then runs through both integer
 * conversions and compares the exact error message.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/Variant.h"

#include "support/LocaleScope.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(Variant, EmptyAndNullAreDistinct)
{
    Variant e;
    Variant n = Variant::Null();
    EXPECT_EQ(varEmpty, e.VarType());
    EXPECT_EQ(varNull, n.VarType());
    EXPECT_NE(e, n);
    // An empty variant converts to "" and 0, while a null one throws, so callers must test for
    // null before converting.
    EXPECT_EQ(QString(), e.AsString());
    EXPECT_EQ(0, e.AsInteger());
    EXPECT_THROW(n.AsString(), EVariantError);
    EXPECT_THROW(n.AsDouble(), EVariantError);
}

TEST(Variant, TypedValuesKeepTheirType)
{
    // The casts pick the constructor; a bare 3 is an int and would not reach the Smallint or Byte
    // case.
    EXPECT_EQ(varSmallint, Variant(int16_t(3)).VarType());
    EXPECT_EQ(varInteger, Variant(int32_t(3)).VarType());
    EXPECT_EQ(varByte, Variant(uint8_t(0)).VarType());
    EXPECT_EQ(varDouble, Variant(2.5).VarType());
    EXPECT_EQ(varDate, Variant(TDateTime(45323.0)).VarType());
    EXPECT_EQ(varString, Variant(QStringLiteral("A")).VarType());
    EXPECT_EQ(varBytes, Variant(QByteArray("\x01\x02", 2)).VarType());
}

TEST(Variant, Conversions)
{
    const TFormatSettingsScope formats;
    EXPECT_EQ(QStringLiteral("123"), Variant(123.0).AsString());
    EXPECT_EQ(815, Variant(QStringLiteral("815")).AsInteger());
    EXPECT_EQ(2, Variant(2.5).AsInteger());  // half to even
    // Needed beside 2.5: truncation would also turn 2.5 into 2, but it would give 3 here.
    EXPECT_EQ(4, Variant(3.5).AsInteger());
    EXPECT_EQ(12.0, Variant(QStringLiteral("12")).AsDouble());
    EXPECT_THROW(Variant(QStringLiteral("abc")).AsInteger(), EVariantError);
    // Equality goes by value across numeric types: a Smallint 5 equals a Double 5.0.
    EXPECT_EQ(Variant(int16_t(5)), Variant(5.0));
}

TEST(Variant, ArraysIndexedFromZeroCopyDeeply)
{
    Variant a = VarArrayOf({Variant(QStringLiteral("SELECT 1")), Variant(int32_t(7)), Variant::Null()});
    EXPECT_EQ(3, a.ArrayCount());
    EXPECT_EQ(QStringLiteral("SELECT 1"), a[0].AsString());
    // The copy owns its elements, so writing 8 through b leaves the 7 in a.
    Variant b = a;
    b[1] = Variant(int32_t(8));
    EXPECT_EQ(7, a[1].AsInteger());
    EXPECT_EQ(8, b[1].AsInteger());
    EXPECT_TRUE(a[2].IsNull());
    EXPECT_THROW(a[3], EVariantError);
}

struct VariantIntegerCase {
    const char* name;
    Variant value;
    const char* type;  // as the message names it
};

class VariantToInteger : public ::testing::TestWithParam<VariantIntegerCase> { };

// A value that no 64-bit integer holds does not convert; nothing is cast out of range.
TEST_P(VariantToInteger, RefusesWhatNoIntegerHolds)
{
    // Both conversions name the target as Integer, AsInt64 included, so one expected text serves
    // for the two.
    const QString message = QStringLiteral("No se puede convertir una variante de tipo (%1) al tipo (Integer)")
                                .arg(QLatin1String(GetParam().type));
    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and the list could not be deduced.
    for (auto convert :
         {+[](const Variant& v) { (void)v.AsInt64(); }, +[](const Variant& v) { (void)v.AsInteger(); }}) {
        try {
            convert(GetParam().value);
            // Unlike FAIL(), this does not return, so the second conversion is still tried.
            ADD_FAILURE() << "no error";
        } catch (const EVariantError& e) {
            EXPECT_EQ(message, e.Message());
        }
    }
}

// 9223372036854775808.0 is 2^63, one more than the largest 64-bit integer and exact as a double,
// so it tests the upper edge. The last text is 2^64 + 1000, which would come out as 1000 if it
// wrapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantToInteger,
    ::testing::Values(VariantIntegerCase {"NaN", Variant(std::nan("")), "Double"},
                      VariantIntegerCase {"Infinity", Variant(HUGE_VAL), "Double"},
                      VariantIntegerCase {"Huge", Variant(1e30), "Double"},
                      VariantIntegerCase {"JustAboveInt64", Variant(9223372036854775808.0), "Double"},
                      VariantIntegerCase {"HugeDate", Variant(TDateTime(-1e25)), "Date"},
                      VariantIntegerCase {"HugeText", Variant(QStringLiteral("1e30")), "UnicodeString"},
                      VariantIntegerCase {"WrappingText", Variant(QStringLiteral("18446744073709552616")),
                                          "UnicodeString"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
