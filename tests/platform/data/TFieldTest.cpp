// Field reads and writes: empty values, text conversions, size cutting, display texts, and the
// rules on when a field may be written.

#include "MemoryDataSet.h"

#include "platform/data/TBlobField.h"
#include "platform/data/TDateTimeField.h"
#include "platform/data/TFieldType.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TGraphicField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TLargeintField.h"
#include "platform/data/TMemoField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TStringField.h"
#include "platform/data/TVariantField.h"
#include "platform/runtime/SysUtils.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Format settings of the tests: dd/mm/yyyy dates, '.' decimals, ',' thousands, "$ 1" money.
class FormatScope {
public:
    // The copy is taken in the initializer list, before the body changes anything, so FSaved holds
    // the settings as they were before this scope.
    FormatScope() : FSaved(FormatSettings())
    {
        // A reference, not a copy: the assignments below change the settings of the whole process,
        // and code that formats or parses without a settings argument sees them.
        TFormatSettings& fs = FormatSettings();
        fs.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
        fs.DateSeparator = u'/';
        fs.TimeSeparator = u':';
        fs.DecimalSeparator = u'.';
        fs.ThousandSeparator = u',';
        fs.CurrencyString = QStringLiteral("$");
        // With two decimals, format 2 shows 1234.5 as "$ 1,234.50", and negative format 12 shows
        // -80 as "$ -80.00". The FloatDisplay cases rest on these three values.
        fs.CurrencyFormat = 2;
        fs.NegCurrFormat = 12;
        fs.CurrencyDecimals = 2;
    }
    // Puts back all settings at once, including those a test changed itself after the constructor
    // ran, so nothing carries over into the next test.
    ~FormatScope() { FormatSettings() = FSaved; }

private:
    TFormatSettings FSaved;
};

// One row of every type, all null, in a dataset with one persistent field per type.
struct Fixture {
    // Must stay the first member: it is built before the dataset and destroyed after it, so the
    // test settings hold for the whole life of the dataset and its fields.
    FormatScope formats;
    TMemoryDataSet ds;
    TStringField* text = new TStringField(&ds, QStringLiteral("NOM_EMPL"), 5);
    TSmallintField* small = new TSmallintField(&ds, QStringLiteral("COD_EMPR"));
    TIntegerField* integer = new TIntegerField(&ds, QStringLiteral("RMT_SOUV"));
    TFloatField* number = new TFloatField(&ds, QStringLiteral("SAL_NUEV"));
    TDateTimeField* date = new TDateTimeField(&ds, QStringLiteral("FEC_PAGO"));
    TMemoField* memo = new TMemoField(&ds, QStringLiteral("CUE_RPOM"));
    TBlobField* blob = new TBlobField(&ds, QStringLiteral("BMP_REPO"));

    Fixture()
    {
        // Names and types match the persistent fields above. A new field needs a member, a column
        // here and one more value in the row below, where the 7 is the number of columns.
        ds.SourceColumns = {{"NOM_EMPL", ftString, 5}, {"COD_EMPR", ftSmallint}, {"RMT_SOUV", ftInteger},
                            {"SAL_NUEV", ftFloat},     {"FEC_PAGO", ftDateTime}, {"CUE_RPOM", ftMemo},
                            {"BMP_REPO", ftBlob}};
        ds.SourceRows = {TDataSet::TRow(7, Variant::Null())};
        ds.Open();
    }
    // Lets the case tables name a field by a plain string. FieldByName raises on an unknown name,
    // so a misspelt case fails with an error instead of working on a null pointer.
    TField* Field(const char* name) { return ds.FieldByName(QLatin1String(name)); }
};

// ---------------------------------------------------------------- empty reads

struct EmptyReadCase {
    // The expected display text is kept apart from AsString because the two differ for memo and
    // blob fields: these show "(Memo)" and "(Blob)" even when null, while AsString is empty.
    const char* name;
    const char* field;
    const char* displayText;
};

class EmptyRead : public ::testing::TestWithParam<EmptyReadCase> { };

// Reading a null never raises here: each typed read gives its zero or empty value, and only
// IsNull() and the varNull variant tell a null from a stored 0.
TEST_P(EmptyRead, ReadsAsEmptyTextAndZero)
{
    Fixture fx;
    TField* f = fx.Field(GetParam().field);
    EXPECT_TRUE(f->IsNull());
    EXPECT_EQ(QString(), f->AsString());
    EXPECT_EQ(0, f->AsInteger());
    EXPECT_EQ(0.0, f->AsFloat());
    EXPECT_EQ(0.0, f->AsDateTime().Val);
    EXPECT_EQ(varNull, f->AsVariant().VarType());
    EXPECT_EQ(QString::fromUtf8(GetParam().displayText), f->DisplayText());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EmptyRead,
    ::testing::Values(EmptyReadCase {"Text", "NOM_EMPL", ""}, EmptyReadCase {"Smallint", "COD_EMPR", ""},
                      EmptyReadCase {"Integer", "RMT_SOUV", ""}, EmptyReadCase {"Double", "SAL_NUEV", ""},
                      EmptyReadCase {"DateTime", "FEC_PAGO", ""}, EmptyReadCase {"Memo", "CUE_RPOM", "(Memo)"},
                      EmptyReadCase {"Blob", "BMP_REPO", "(Blob)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Here there are no columns, no rows and no Open(), so the field has no record to read from. It
// must still answer as a null would, since bound controls may ask a closed dataset.
TEST(EmptyRead, ClosedDatasetReadsEmpty)
{
    TMemoryDataSet ds;
    auto* f = new TFloatField(&ds, QStringLiteral("SAL_NUEV"));
    EXPECT_TRUE(f->IsNull());
    EXPECT_EQ(0.0, f->AsFloat());
    EXPECT_EQ(QString(), f->AsString());
}

// ---------------------------------------------------------------- text writes

struct TextWriteCase {
    const char* name;
    const char* field;
    const char* text;
    const char* expectedString;  // AsString afterwards
    bool null;  // the field is null afterwards
};

class TextWrite : public ::testing::TestWithParam<TextWriteCase> { };

// The text and the null flag are both checked because AsString is "" for a null as well as for an
// empty text. Only IsNull() shows that writing "" leaves NOM_EMPL with an empty value but makes
// COD_EMPR and SAL_NUEV null.
TEST_P(TextWrite, ConvertsWithTheRuntimeRules)
{
    Fixture fx;
    fx.ds.Edit();
    TField* f = fx.Field(GetParam().field);
    f->SetAsString(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(QString::fromUtf8(GetParam().expectedString), f->AsString());
    EXPECT_EQ(GetParam().null, f->IsNull());
}

// NOM_EMPL has size 5, so "Ramirez" is cut to "Ramir" without an error, whereas the memo has no
// size and keeps its text whole. A date written without a time reads back without one, so midnight
// is not shown.
INSTANTIATE_TEST_SUITE_P(Fields, TextWrite,
                         ::testing::Values(TextWriteCase {"TextWithinSize", "NOM_EMPL", "Ana", "Ana", false},
                                           TextWriteCase {"TextCutToSize", "NOM_EMPL", "Ramirez", "Ramir", false},
                                           TextWriteCase {"TextEmptyIsNotNull", "NOM_EMPL", "", "", false},
                                           TextWriteCase {"Smallint", "COD_EMPR", "12", "12", false},
                                           TextWriteCase {"SmallintNegative", "COD_EMPR", "-7", "-7", false},
                                           TextWriteCase {"SmallintEmptyIsNull", "COD_EMPR", "", "", true},
                                           TextWriteCase {"Integer", "RMT_SOUV", "4711", "4711", false},
                                           TextWriteCase {"Double", "SAL_NUEV", "1234.5", "1234.5", false},
                                           TextWriteCase {"DoubleEmptyIsNull", "SAL_NUEV", "", "", true},
                                           TextWriteCase {"Date", "FEC_PAGO", "15/03/2024", "15/03/2024", false},
                                           TextWriteCase {"DateTime", "FEC_PAGO", "15/03/2024 10:30:00",
                                                          "15/03/2024 10:30:00", false},
                                           TextWriteCase {"Memo", "CUE_RPOM", "a long text that has no size",
                                                          "a long text that has no size", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The before text is written first, so that the field holds a real value when the bad text
// arrives. Starting from null, a write that wrongly cleared the field would go unnoticed.
struct BadTextCase {
    const char* name;
    const char* field;
    const char* before;
    const char* text;
    const char* message;
};

class BadText : public ::testing::TestWithParam<BadTextCase> { };

TEST_P(BadText, RaisesConvertErrorAndKeepsTheValue)
{
    Fixture fx;
    fx.ds.Edit();
    TField* f = fx.Field(GetParam().field);
    f->SetAsString(QString::fromUtf8(GetParam().before));
    const QString before = f->AsString();
    // A try block instead of MessageOf, because the type counts as well: an exception that is not
    // an EConvertError passes this handler and fails the test.
    try {
        f->SetAsString(QString::fromUtf8(GetParam().text));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(QString::fromUtf8(GetParam().message), e.Message());
    }
    EXPECT_EQ(before, f->AsString());
}

// "1,234.5" is refused although ',' is the thousands separator in force: that separator is for
// output and is not accepted on input. "31/02/2024" has the right form but names a day that does
// not exist.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadText,
    ::testing::Values(
        BadTextCase {"Smallint", "COD_EMPR", "1", "12a", "'12a' no es un valor entero válido"},
        BadTextCase {"Integer", "RMT_SOUV", "1", "4.5", "'4.5' no es un valor entero válido"},
        BadTextCase {"Double", "SAL_NUEV", "1", "1,234.5", "'1,234.5' no es un valor de punto flotante válido"},
        BadTextCase {"DoubleLetters", "SAL_NUEV", "2.5", "abc", "'abc' no es un valor de punto flotante válido"},
        BadTextCase {"DateTime", "FEC_PAGO", "01/01/2024", "31/02/2024", "'31/02/2024' no es una fecha y hora válida"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldWrite, SmallintOutOfRangeIsRefused)
{
    Fixture fx;
    // The label differs from the field name COD_EMPR, so the message below shows that it is the
    // label that is quoted to the user.
    fx.small->SetDisplayLabel(QStringLiteral("Código Empresa"));
    fx.ds.Edit();
    fx.small->SetAsInteger(5);
    EXPECT_EQ(
        QStringLiteral(
            "40000 no es un valor válido para el campo 'Código Empresa'. El rango permitido es de -32768 a 32767"),
        MessageOf([&] { fx.small->SetAsInteger(40000); }));
    EXPECT_EQ(5, fx.small->AsInteger());
}

TEST(FieldWrite, VariantWritesConvertToTheFieldType)
{
    Fixture fx;
    fx.ds.Edit();
    // The value arrives as a 64-bit integer but is stored in the field's own type, which the
    // varSmallint check proves; comparing the number 3 alone would not.
    fx.small->SetAsVariant(Variant(int64_t(3)));
    EXPECT_EQ(varSmallint, fx.small->AsVariant().VarType());
    fx.text->SetAsVariant(Variant(12.5));
    EXPECT_EQ(QStringLiteral("12.5"), fx.text->AsString());
    fx.number->SetAsVariant(Variant(QStringLiteral("7.25")));
    EXPECT_EQ(7.25, fx.number->AsFloat());
    fx.number->SetAsVariant(Variant::Null());
    EXPECT_TRUE(fx.number->IsNull());
    // The size limit holds for variant writes as it does for SetAsString: seven characters become
    // the first five.
    fx.text->SetAsVariant(Variant(QStringLiteral("ABCDEFG")));
    EXPECT_EQ(QStringLiteral("ABCDE"), fx.text->AsString());
}

// Two halves are needed to pin the rule down. Rounding halves up would give 3 and 4, and cutting
// off the fraction 2 and 3; only rounding to the even neighbour gives 2 and 4.
TEST(FieldWrite, FloatWrittenToIntegerRoundsHalfToEven)
{
    Fixture fx;
    fx.ds.Edit();
    fx.integer->SetAsFloat(2.5);
    EXPECT_EQ(2, fx.integer->AsInteger());
    fx.integer->SetAsFloat(3.5);
    EXPECT_EQ(4, fx.integer->AsInteger());
}

struct NoFitCase {
    const char* name;
    const char* field;
    // The write is a function so that one table can cover values that come as text and values that
    // come as a double.
    std::function<void(TField*)> write;
    const char* message;
};

class IntegerNoFit : public ::testing::TestWithParam<NoFitCase> { };

// An integer field refuses a value it cannot hold, whatever way it comes; the value stays.
TEST_P(IntegerNoFit, IsRefusedAndTheValueStays)
{
    // Builds its own dataset because Fixture has no Largeint field. The pointers to the new fields
    // are not kept, as the case finds its field by name. Both columns start at 5, the value that
    // must survive the refused write.
    FormatScope formats;
    TMemoryDataSet ds;
    new TIntegerField(&ds, QStringLiteral("RMT_SOUV"));
    new TLargeintField(&ds, QStringLiteral("COD_EMPL"));
    ds.SourceColumns = {{"RMT_SOUV", ftInteger}, {"COD_EMPL", ftLargeint}};
    ds.SourceRows = {{Variant(int32_t(5)), Variant(int64_t(5))}};
    ds.Open();
    ds.Edit();
    TField* f = ds.FieldByName(QLatin1String(GetParam().field));
    EXPECT_EQ(QString::fromUtf8(GetParam().message), MessageOf([&] { GetParam().write(f); }));
    EXPECT_EQ(5, f->AsInteger());
}

// The numbers are chosen so that silent wrapping would look valid. 18446744073709552616 is 2^64 +
// 1000 and would wrap to 1000; 4294967296 is 2^32 and would be cut to 0; 0x10000000000000064 is
// 2^64 + 100. A text beyond 64 bits counts as no integer, while one that fits 64 bits but not the
// field gets the range message.
INSTANTIATE_TEST_SUITE_P(
    Fields, IntegerNoFit,
    ::testing::Values(
        NoFitCase {"TextWrapsPast64Bits", "RMT_SOUV",
                   [](TField* f) { f->SetAsString(QStringLiteral("18446744073709552616")); },
                   "'18446744073709552616' no es un valor entero válido"},
        NoFitCase {
            "TextBeyond32Bits", "RMT_SOUV", [](TField* f) { f->SetAsString(QStringLiteral("4294967296")); },
            "4294967296 no es un valor válido para el campo 'RMT_SOUV'. El rango permitido es de -2147483648 a 2147483647"},
        NoFitCase {
            "NaN", "RMT_SOUV", [](TField* f) { f->SetAsFloat(std::nan("")); },
            "NAN no es un valor válido para el campo 'RMT_SOUV'. El rango permitido es de -2147483648 a 2147483647"},
        NoFitCase {"LargeText", "COD_EMPL", [](TField* f) { f->SetAsString(QStringLiteral("0x10000000000000064")); },
                   "'0x10000000000000064' no es un valor entero válido"},
        NoFitCase {
            "LargeHuge", "COD_EMPL", [](TField* f) { f->SetAsFloat(1e30); },
            "1E30 no es un valor válido para el campo 'COD_EMPL'. El rango permitido es de -9223372036854775808 a "
            "9223372036854775807"},
        NoFitCase {
            "LargeInfinity", "COD_EMPL", [](TField* f) { f->SetAsFloat(-HUGE_VAL); },
            "-INF no es un valor válido para el campo 'COD_EMPL'. El rango permitido es de -9223372036854775808 a "
            "9223372036854775807"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 25-character surname, a blank and a 25-character name: the 50-character field keeps 50.
TEST(FieldWrite, NameOfFiftyOneCharactersKeepsFifty)
{
    TMemoryDataSet ds;
    // A calculated field, so it has no entry in SourceColumns; its value comes from OnCalcFields
    // below.
    auto* name = new TStringField(&ds, QStringLiteral("DtfNmbEmpleado"), 50, fkCalculated);
    auto* key = new TIntegerField(&ds, QStringLiteral("K"));
    (void)key;
    ds.SourceColumns = {{"K", ftInteger}};
    ds.SourceRows = {{Variant(int32_t(1))}};
    const QString surname(25, u'S'), given(25, u'N');
    // Runs as part of Open() and may write the field although nobody called Edit(): the rule that
    // refuses writes outside edit or insert does not apply to a calculated field at this point.
    ds.OnCalcFields = [&](TDataSet*) { name->SetAsString(surname + u' ' + given); };
    ds.Open();
    EXPECT_EQ(50, name->AsString().size());
    // The cut takes the end of the text: 25 letters of surname and the blank leave 24 places, so
    // the last letter of the name is lost.
    EXPECT_EQ(surname + u' ' + given.left(24), name->AsString());
}

// ---------------------------------------------------------------- the one reading of a text

// What a text is as a value of a field type: the one conversion that the fields, the query by
// example, the lookup's search and the server's binding share. Format settings of FormatScope.
struct ReadCase {
    // A row gives either a value or a message: with TTextRead::Ok the message is nullptr and must
    // not be read, otherwise the value is an empty Variant that nothing compares.
    const char* name;
    TFieldType type;
    const char* text;
    TTextRead read;
    Variant value;  // when read
    const char* message;  // of FieldValueOfText, for a field labelled "Campo", when not
    // GoogleTest finds this overload through the argument's type and prints the case name in
    // failure reports instead of the raw bytes of the struct.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class TextRead : public ::testing::TestWithParam<ReadCase> { };

// Checks two entry points against the same row. ReadFieldText returns a result code and fills in
// the value; FieldValueOfText returns the value itself or raises the message. Both must agree, or
// callers of one would accept a text that callers of the other refuse.
TEST_P(TextRead, GivesTheValueOrTheRuntimesMessage)
{
    FormatScope formats;
    const ReadCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    Variant value;
    EXPECT_EQ(c.read, ReadFieldText(c.type, text, value));
    if (c.read == TTextRead::Ok) {
        // The type is compared on its own, so that a right number in the wrong type, say 12 as an
        // Integer for a Smallint column, does not pass on the strength of the value comparison
        // alone.
        EXPECT_EQ(c.value.VarType(), value.VarType());
        EXPECT_TRUE(c.value == value) << value.AsString().toStdString();
        EXPECT_TRUE(c.value == FieldValueOfText(c.type, text, QStringLiteral("Campo")));
    } else {
        EXPECT_EQ(QString::fromUtf8(c.message),
                  MessageOf([&] { FieldValueOfText(c.type, text, QStringLiteral("Campo")); }));
    }
}

// Integers may have blanks before the digits but not after, while a float may have them on both
// sides. "$1F" is hexadecimal, 1 * 16 + 15 = 31. "0x10000" is read as 65536 first and only then
// fails the Smallint range, so it is OutOfRange and not NotAValue. The test after this one walks
// the same table, so a new row may change its count as well.
const ReadCase kReadCases[] = {
    ReadCase {"StringAsItStands", ftString, "  Ana ", TTextRead::Ok, Variant("  Ana "), nullptr},
    ReadCase {"FixedChar", ftFixedChar, "C-1", TTextRead::Ok, Variant("C-1"), nullptr},
    ReadCase {"MemoEmpty", ftMemo, "", TTextRead::Ok, Variant(""), nullptr},
    ReadCase {"UnknownKeepsTheText", ftUnknown, "7", TTextRead::Ok, Variant("7"), nullptr},
    ReadCase {"Smallint", ftSmallint, "12", TTextRead::Ok, Variant(int16_t(12)), nullptr},
    ReadCase {"SmallintLeadingBlanks", ftSmallint, "  -7", TTextRead::Ok, Variant(int16_t(-7)), nullptr},
    ReadCase {"SmallintHex", ftSmallint, "$1F", TTextRead::Ok, Variant(int16_t(31)), nullptr},
    ReadCase {"SmallintTrailingBlank", ftSmallint, "12 ", TTextRead::NotAValue, Variant(),
              "'12 ' no es un valor entero válido"},
    ReadCase {"SmallintLetters", ftSmallint, "12a", TTextRead::NotAValue, Variant(),
              "'12a' no es un valor entero válido"},
    ReadCase {"SmallintEmpty", ftSmallint, "", TTextRead::NotAValue, Variant(), "'' no es un valor entero válido"},
    ReadCase {"SmallintTooBig", ftSmallint, "40000", TTextRead::OutOfRange, Variant(),
              "40000 no es un valor válido para el campo 'Campo'. El rango permitido es de -32768 a 32767"},
    ReadCase {"SmallintHexTooBig", ftSmallint, "0x10000", TTextRead::OutOfRange, Variant(),
              "65536 no es un valor válido para el campo 'Campo'. El rango permitido es de -32768 a 32767"},
    ReadCase {"Byte", ftByte, "255", TTextRead::Ok, Variant(uint8_t(255)), nullptr},
    ReadCase {"ByteNegative", ftByte, "-1", TTextRead::OutOfRange, Variant(),
              "-1 no es un valor válido para el campo 'Campo'. El rango permitido es de 0 a 255"},
    ReadCase {"Integer", ftInteger, "4711", TTextRead::Ok, Variant(int32_t(4711)), nullptr},
    ReadCase {"IntegerFraction", ftInteger, "4.5", TTextRead::NotAValue, Variant(),
              "'4.5' no es un valor entero válido"},
    ReadCase {
        "IntegerBeyond32Bits", ftInteger, "4294967296", TTextRead::OutOfRange, Variant(),
        "4294967296 no es un valor válido para el campo 'Campo'. El rango permitido es de -2147483648 a 2147483647"},
    ReadCase {"Largeint", ftLargeint, "-9223372036854775808", TTextRead::Ok, Variant(INT64_MIN), nullptr},
    ReadCase {"LargeintBeyond64Bits", ftLargeint, "18446744073709552616", TTextRead::NotAValue, Variant(),
              "'18446744073709552616' no es un valor entero válido"},
    ReadCase {"Float", ftFloat, "1234.5", TTextRead::Ok, Variant(1234.5), nullptr},
    ReadCase {"FloatBlanksAround", ftFloat, " 2.5 ", TTextRead::Ok, Variant(2.5), nullptr},
    ReadCase {"FloatExponent", ftFloat, "1E3", TTextRead::Ok, Variant(1000.0), nullptr},
    ReadCase {"FloatThousands", ftFloat, "1,234.5", TTextRead::NotAValue, Variant(),
              "'1,234.5' no es un valor de punto flotante válido"},
    ReadCase {"Currency", ftCurrency, "80", TTextRead::Ok, Variant(80.0), nullptr},
    ReadCase {"CurrencySymbol", ftCurrency, "$ 80", TTextRead::NotAValue, Variant(),
              "'$ 80' no es un valor de punto flotante válido"},
    ReadCase {"Date", ftDateTime, "15/03/2024", TTextRead::Ok, Variant(TDateTime::EncodeDate(2024, 3, 15)), nullptr},
    ReadCase {"DateTime", ftDateTime, "15/03/2024 10:30:00", TTextRead::Ok,
              Variant(TDateTime::EncodeDateTime(2024, 3, 15, 10, 30, 0, 0)), nullptr},
    ReadCase {"DateOfNoMonth", ftDateTime, "31/02/2024", TTextRead::NotAValue, Variant(),
              "'31/02/2024' no es una fecha y hora válida"},
    ReadCase {"BooleanWord", ftBoolean, "TRUE", TTextRead::Ok, Variant(true), nullptr},
    ReadCase {"BooleanZero", ftBoolean, "0", TTextRead::Ok, Variant(false), nullptr},
    ReadCase {"BooleanNumber", ftBoolean, "2.5", TTextRead::Ok, Variant(true), nullptr},
    ReadCase {"BooleanSpanishWord", ftBoolean, "si", TTextRead::NotAValue, Variant(),
              "No se puede convertir una variante de tipo (UnicodeString) al tipo (Boolean)"},
    ReadCase {"BlobLatin1", ftBlob, "ñA", TTextRead::Ok,
              Variant(QByteArray("\xF1"
                                 "A")),
              nullptr},
    ReadCase {"Graphic", ftGraphic, "GIF", TTextRead::Ok, Variant(QByteArray("GIF")), nullptr}};

INSTANTIATE_TEST_SUITE_P(Types, TextRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A field written with a text holds what the one reading gives for its type, or raises its message.
TEST(TextRead, AFieldWrittenWithATextGivesTheSameValueOrMessage)
{
    FormatScope formats;
    TMemoryDataSet ds;
    // Size 0 sets no limit on the string field: the six characters of "  Ana " must come back
    // whole.
    const std::vector<TField*> fields = {
        new TStringField(&ds, QStringLiteral("TEXTO"), 0), new TSmallintField(&ds, QStringLiteral("PEQUENO")),
        new TIntegerField(&ds, QStringLiteral("ENTERO")),  new TLargeintField(&ds, QStringLiteral("GRANDE")),
        new TFloatField(&ds, QStringLiteral("REAL")),      new TDateTimeField(&ds, QStringLiteral("FECHA")),
        new TMemoField(&ds, QStringLiteral("MEMO")),       new TBlobField(&ds, QStringLiteral("BLOB")),
        new TGraphicField(&ds, QStringLiteral("IMAGEN")),  new TVariantField(&ds, QStringLiteral("VARIANTE"))};
    for (TField* f : fields) {
        // The messages in the table are written for a field labelled "Campo", so each field gets
        // that label, and the texts can be compared without change.
        f->SetDisplayLabel(QStringLiteral("Campo"));
        ds.SourceColumns.push_back(TFieldDef(f->FieldName(), f->DataType()));
    }
    ds.SourceRows = {TDataSet::TRow(fields.size(), Variant::Null())};
    ds.Open();
    ds.Edit();
    int checked = 0;
    for (const ReadCase& c : kReadCases) {
        const QString text = QString::fromUtf8(c.text);
        // Here the two ways differ on purpose: for a Smallint, ReadFieldText calls "" not a value,
        // but SetAsString("") sets the field to null without an error.
        if (text.isEmpty()) continue;  // an empty text makes a number or a date null
        for (TField* f : fields) {
            if (f->DataType() != c.type) continue;
            ++checked;
            // Each row starts from null. A value left by the row before could otherwise pass for
            // the result of this one, and the IsNull() check after a refused text would fail.
            f->Clear();
            // MessageOf gives an empty text when nothing was raised, which is what the Ok branch
            // compares with.
            const QString message = MessageOf([&] { f->SetAsString(text); });
            if (c.read == TTextRead::Ok) {
                EXPECT_EQ(QString(), message) << c.name;
                EXPECT_EQ(c.value.VarType(), f->AsVariant().VarType()) << c.name;
                EXPECT_TRUE(c.value == f->AsVariant()) << c.name;
            } else {
                EXPECT_EQ(QString::fromUtf8(c.message), message) << c.name;
                EXPECT_TRUE(f->IsNull()) << c.name;
            }
        }
    }
    // Guards against a loop that matches nothing and so passes. The sum is string 1, Smallint 7,
    // Integer 3, Largeint 2, float 4, date 3, blob 1, graphic 1, and 1 for the ftUnknown row,
    // which falls to the variant field. Change it together with the table or the list of fields.
    EXPECT_EQ(23, checked);  // the rows of the table whose type a field has
}

// ---------------------------------------------------------------- display texts

struct DisplayCase {
    const char* name;
    double value;
    const char* format;
    bool currency;
    const char* expected;
};

class FloatDisplay : public ::testing::TestWithParam<DisplayCase> { };

// Formatting affects the display only: whatever format or currency flag is set, AsString must
// still equal FloatToStr of the value.
TEST_P(FloatDisplay, UsesTheDisplayFormatOrTheCurrencyFormat)
{
    Fixture fx;
    fx.number->SetDisplayFormat(QString::fromUtf8(GetParam().format));
    fx.number->SetCurrency(GetParam().currency);
    fx.ds.Edit();
    fx.number->SetAsFloat(GetParam().value);
    EXPECT_EQ(QString::fromUtf8(GetParam().expected), fx.number->DisplayText());
    EXPECT_EQ(FloatToStr(GetParam().value), fx.number->AsString());
}

// An explicit display format beats the currency flag: 3 with "0.0" gives "3.0", not "$ 3.00". With
// the flag alone, the text follows the currency settings of FormatScope.
INSTANTIATE_TEST_SUITE_P(Fields, FloatDisplay,
                         ::testing::Values(DisplayCase {"Plain", 1234.5, "", false, "1234.5"},
                                           DisplayCase {"DisplayFormat", 1234.5, "$ #,##0.00", false, "$ 1,234.50"},
                                           DisplayCase {"DisplayFormatMillions", 2500000, "$ #,##0.00", false,
                                                        "$ 2,500,000.00"},
                                           DisplayCase {"Currency", 1234.5, "", true, "$ 1,234.50"},
                                           DisplayCase {"CurrencyNegative", -80, "", true, "$ -80.00"},
                                           DisplayCase {"FormatWinsOverCurrency", 3, "0.0", true, "3.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldDisplay, CurrencyFollowsTheProcessSettings)
{
    Fixture fx;
    // These changes must come after the Fixture, whose constructor sets its own values. They show
    // that DisplayText follows the settings in force, not those present when the field was
    // created. Format 3 puts the symbol behind the amount with a blank between; the fixture
    // restores everything at the end.
    FormatSettings().CurrencyString = QStringLiteral("€");
    FormatSettings().CurrencyFormat = 3;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    fx.number->SetCurrency(true);
    fx.ds.Edit();
    fx.number->SetAsFloat(1234.5);
    EXPECT_EQ(QStringLiteral("1.234,50 €"), fx.number->DisplayText());
}

TEST(FieldDisplay, DateAndIntegerFormats)
{
    Fixture fx;
    fx.ds.Edit();
    fx.date->SetAsDateTime(TDateTime::EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
    EXPECT_EQ(QStringLiteral("05/03/2024 14:07:00"), fx.date->DisplayText());
    // The display format replaces the default text entirely, so the time 14:07 no longer appears,
    // although the field still holds it.
    fx.date->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(QStringLiteral("2024-03-05"), fx.date->DisplayText());
    fx.integer->SetAsInteger(1234567);
    fx.integer->SetDisplayFormat(QStringLiteral("#,##0"));
    EXPECT_EQ(QStringLiteral("1,234,567"), fx.integer->DisplayText());
    EXPECT_EQ(QStringLiteral("1234567"), fx.integer->AsString());
}

// ---------------------------------------------------------------- when a field may be written

TEST(FieldWrite, OutsideEditOrInsertIsRefused)
{
    // The fixture leaves the dataset open in browse state, so the first write is refused there.
    // After Close() the second is refused with the same message.
    Fixture fx;
    EXPECT_EQ(QStringLiteral("El conjunto de datos no está en modo de edición o inserción"),
              MessageOf([&] { fx.text->SetAsString("x"); }));
    EXPECT_TRUE(fx.text->IsNull());
    fx.ds.Close();
    EXPECT_EQ(QStringLiteral("El conjunto de datos no está en modo de edición o inserción"),
              MessageOf([&] { fx.number->SetAsFloat(1); }));
}

TEST(FieldWrite, ReadOnlyFieldIsRefused)
{
    Fixture fx;
    fx.number->SetReadOnly(true);
    fx.number->SetDisplayLabel(QStringLiteral("Saldo Nuevo"));
    // The dataset is put in edit state first, so that the refusal can only come from the field's
    // read-only flag and not from the state.
    fx.ds.Edit();
    EXPECT_EQ(QStringLiteral("El campo 'Saldo Nuevo' no se puede modificar"),
              MessageOf([&] { fx.number->SetAsFloat(1); }));
    EXPECT_TRUE(fx.number->IsNull());
}

TEST(FieldWrite, OnChangeRunsAfterTheValueChanged)
{
    Fixture fx;
    QStringList seen;
    // The handler reads the field through its sender, so each entry shows what the field holds at
    // the time of the event. Clear() fires it as well, with an empty text after the '='.
    fx.number->OnChange = [&](TField* sender) { seen << sender->FieldName() + u'=' + sender->AsString(); };
    fx.ds.Edit();
    fx.number->SetAsFloat(3.5);
    fx.number->Clear();
    EXPECT_EQ(QStringList({"SAL_NUEV=3.5", "SAL_NUEV="}), seen);
}

TEST(FieldWrite, FailingOnChangeKeepsTheValue)
{
    Fixture fx;
    // An exception from OnChange reaches the caller of the write, but the new value is already
    // stored and is not taken back, and the dataset stays in edit state. A text that fails to
    // convert, by contrast, leaves the old value.
    fx.number->OnChange = [](TField*) {
        throw Exception(QStringLiteral("El nuevo saldo no puede ser mayor al saldo anterior."));
    };
    fx.ds.Edit();
    EXPECT_EQ(QStringLiteral("El nuevo saldo no puede ser mayor al saldo anterior."),
              MessageOf([&] { fx.number->SetAsFloat(9); }));
    EXPECT_EQ(9.0, fx.number->AsFloat());
    EXPECT_EQ(dsEdit, fx.ds.State());
}

TEST(FieldByName, IgnoresLetterCaseAndNamesAMissingField)
{
    Fixture fx;
    EXPECT_EQ(fx.number, fx.ds.FieldByName(QStringLiteral("sal_nuev")));
    // FindField answers a missing name with a null pointer, for callers that can do without the
    // field; FieldByName raises an error that quotes the name.
    EXPECT_EQ(nullptr, fx.ds.FindField(QStringLiteral("SAL_ANTE")));
    EXPECT_EQ(QStringLiteral("No se encontró el campo 'SAL_ANTE'"),
              MessageOf([&] { fx.ds.FieldByName(QStringLiteral("SAL_ANTE")); }));
}

// The order is that in which the fields were constructed on the dataset, here the member order of
// Fixture. Index() counts from 0, so the fourth field, SAL_NUEV, has 3.
TEST(FieldByName, FieldsAreInDeclarationOrder)
{
    Fixture fx;
    QStringList names;
    for (TField* f : fx.ds.Fields()) names << f->FieldName();
    EXPECT_EQ(QStringList({"NOM_EMPL", "COD_EMPR", "RMT_SOUV", "SAL_NUEV", "FEC_PAGO", "CUE_RPOM", "BMP_REPO"}), names);
    EXPECT_EQ(3, fx.ds.FieldByName(QStringLiteral("SAL_NUEV"))->Index());
}

TEST(FieldRead, TextFieldReadAsNumber)
{
    Fixture fx;
    fx.ds.Edit();
    fx.text->SetAsString(QStringLiteral("42"));
    EXPECT_EQ(42, fx.text->AsInteger());
    EXPECT_EQ(42.0, fx.text->AsFloat());
    // An empty text reads as the number 0 instead of raising. "x1" is stored without complaint,
    // since the field holds text, and the error comes only when it is read as a number.
    fx.text->SetAsString(QString());
    EXPECT_EQ(0, fx.text->AsInteger());
    fx.text->SetAsString(QStringLiteral("x1"));
    EXPECT_EQ(QStringLiteral("'x1' no es un valor entero válido"), MessageOf([&] { (void)fx.text->AsInteger(); }));
}

}  // namespace
