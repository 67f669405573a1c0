// The dataset filter expression on any text: it compiles or raises the dataset's error, and a
// compiled filter evaluates on rows of every kind of value, nulls included.

#include "FuzzTarget.h"

#include "platform/data/TFilterExpression.h"
#include "platform/runtime/Exceptions.h"

#include <vector>

// Compiles the input as a filter over eight fixed columns, then matches it against four fixed
// rows. The resolver gives the compiler a column's index and type, so each row must list its
// values in the order of the columns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText(data, size);
    static const std::vector<std::pair<QString, TFieldType>> columns = {
        {QStringLiteral("COD_EMPR"), ftSmallint}, {QStringLiteral("COD_EMPL"), ftFloat},
        {QStringLiteral("NRO_CONT"), ftString},   {QStringLiteral("CAS_CONT"), ftInteger},
        {QStringLiteral("FEC_REGI"), ftDateTime}, {QStringLiteral("EST_SOLI"), ftString},
        {QStringLiteral("VAL_SUBS"), ftFloat},    {QStringLiteral("NUM_RUVE"), ftLargeint},
    };
    const TFilterExpression::TResolver resolve = [](const QString& name, int& column, TFieldType& type) {
        for (size_t i = 0; i < columns.size(); ++i) {
            // Case is ignored: "cod_empl" gives column 1, ftFloat.
            if (columns[i].first.compare(name, Qt::CaseInsensitive) == 0) {
                column = int(i);
                type = columns[i].second;
                return;
            }
        }
        // An unknown name must throw, since returning would leave column and type unset.
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    };
    std::unique_ptr<TFilterExpression> filter;
    try {
        filter = TFilterExpression::Compile(text, resolve);
    } catch (const Exception&) {
        // A rejected text is a normal outcome; an exception of another type escapes and counts as
        // a crash.
        return 0;
    }
    VNM_FUZZ_CHECK(filter != nullptr);
    // In order: ordinary values, nulls, unassigned values with empty strings, and extremes such as
    // -32768, -0.0 and INT64_MIN.
    const std::vector<std::vector<Variant>> rows = {
        {Variant(int16_t(1)), Variant(79123456.0), Variant(QStringLiteral("C-2026/07")), Variant(int32_t(4711)),
         Variant(TDateTime(46000.5)), Variant(QStringLiteral("P")), Variant(283232.93), Variant(int64_t(12))},
        {Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
         Variant::Null(), Variant::Null()},
        {Variant(), Variant(), Variant(QString()), Variant(), Variant(), Variant(QString()), Variant(), Variant()},
        {Variant(int16_t(-32768)), Variant(-0.0), Variant(QStringLiteral("'\"%_ñ")), Variant(int32_t(INT32_MIN)),
         Variant(TDateTime(-693594.0)), Variant(QStringLiteral("a")), Variant(1e308), Variant(int64_t(INT64_MIN))},
    };
    for (const auto& row : rows) {
        // The try sits inside the loop so that a row that raises does not keep the later rows from
        // being matched.
        try {
            (void)filter->Matches(row);
        } catch (const Exception&) {
        }
    }
    return 0;
}
