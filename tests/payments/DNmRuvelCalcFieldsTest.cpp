// The five calculated fields of a payment record, and the lookups that reached the server for
// them, with their statements, values and types.

#include "PaymentsFixture.h"
#include "support/LocaleScope.h"

namespace {

// This text and the two below are compared whole with the traced SQL, so the closing line feed,
// the double blanks and the blanks at the ends all count.
const QString kEmple = QStringLiteral(
    "SELECT A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE FROM NM_CONTR A INNER JOIN BI_EMPLE B "
    "ON A.COD_EMPL = B.COD_EMPL WHERE A.COD_EMPL = :P_COD_EMPL AND A.NRO_CONT = :P_NRO_CONT AND A.COD_EMPR = "
    ":P_COD_EMPR\n");
const QString kSouvr = QStringLiteral(
    "SELECT MON_CRED, COD_EMPR FROM NM_SOUVR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR AND RMT_SOUV = "
    ":P_RMT_SOUV\n");
const QString kRadicado = QStringLiteral(
    " SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = :P_COD_EMPR  AND COD_EMPL = :P_COD_EMPL  AND RMT_REGI = "
    ":P_RMT_REGI  AND COD_PROG = :P_COD_PROG ");

// The literal in a case table picks the type: 1001.0 becomes a double, 501 an integer and "C-1001"
// a text. Whatever is neither double nor int goes over as text.
Variant ToVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return Variant(v.toDouble());
    case QMetaType::Int:
        return Variant(int32_t(v.toInt()));
    default:
        return Variant(v.toString());
    }
}

// Keeps null and empty apart: a null field shows as "~", an empty text as nothing between the
// bars.
QString Value(const TField* f)
{
    return f->IsNull() ? QStringLiteral("~") : f->AsString();
}

// The calculated fields of the current record: name|code|amount|filing|flag, null as "~".
QString CalcFields(const TDtmNmRuvel* m)
{
    return QStringList({Value(m->QryNmRuvelDtfNmbEmpleado), Value(m->QryNmRuvelDtfCodInte),
                        Value(m->QryNmRuvelDtfNmbValMonto), Value(m->QryNmRuvelDtfNroRadicado),
                        Value(m->QryNmRuvelDtfIndCont)})
        .join(u'|');
}

// The lookups among the lines: "Provider NAME=Type:value ...", without the record's own dataset
// and the task of the record change.
QStringList Lookups(const std::vector<SqlTraceLine>& lines)
{
    QStringList out;
    for (const SqlTraceLine& l : lines) {
        // The task query follows the record change and not the calculation, so it would blur the
        // lists if it stayed in.
        if (l.Kind != QLatin1String("open") || l.Provider == QLatin1String("DtsPNmRuvel")
            || l.Provider == QLatin1String("DtsPWfNhtar"))
            continue;
        QStringList parts = {l.Provider};
        // A null parameter is spelled "null", while an empty text leaves nothing after the colon,
        // as in "P_RMT_SOUV=String:".
        for (const SqlTraceParam& p : l.Params)
            parts << QStringLiteral("%1=%2:%3").arg(p.Name, p.Type, p.IsNull() ? QStringLiteral("null") : p.Text());
        out << parts.join(u' ');
    }
    return out;
}

// The lookups are compared as an ordered list, so a case fixes which queries run, how often and in
// what sequence, along with the type of each parameter.
struct CalcCase {
    const char* name;
    QVariantMap values;  // fields of the new record, beside the defaults
    QString fields;  // name|code|amount|filing|flag
    QStringList lookups;
};
void PrintTo(const CalcCase& c, std::ostream* os)
{
    *os << c.name;
}

// The amounts read as texts in the C locale's form.
class PaymentsCalcFields : public PaymentsFixture, public ::testing::WithParamInterface<CalcCase> {
protected:
    // As a member it holds from before SetUp until after TearDown, so the amounts have a decimal
    // point whatever locale the machine uses.
    TFormatSettingsScope formats;
};

// A record being inserted is calculated again after each change of its values: the calculation
// after the last change is what is checked.
TEST_P(PaymentsCalcFields, ComputesEachFieldFromItsLookup)
{
    OpenAsTheScreenDoes();
    dm->QryNmRuvel->Append();
    const QVariantMap& values = GetParam().values;
    // The map iterates by key, not in the order written in the case, so CAS_CONT is set before
    // COD_EMPL and RMT_SOUV last. The calculations on the way see half-filled records.
    for (auto it = values.begin(); it != values.end(); ++it)
        dm->QryNmRuvel->FieldByName(it.key())->SetAsVariant(ToVariant(it.value()));
    // Marked once all values are in, which drops the lookups of those half-filled states from the
    // comparison.
    MarkTrace();
    // The instalment value is no parameter of any lookup, so changing it forces one more
    // calculation without altering what is looked up.
    dm->QryNmRuvelVAL_CUOT->SetAsFloat(1.0);
    EXPECT_EQ(GetParam().fields, CalcFields(dm));
    EXPECT_EQ(GetParam().lookups, Lookups(TraceSinceMark()));
}

// Surname first, then a blank and the first name.
const QString kFullName = QStringLiteral("PEREZ ANA");
const QString kLongName = QString(25, u'A') + u' ' + QString(24, u'B');  // the first 50 of 51

// The cases together show when each lookup runs. The employee query needs both employee and
// contract, the credit query needs the employee alone and sends an empty request number if there
// is none, and the filing query needs the case and sends employee 0 if there is none. A lookup
// that is not run leaves its fields null. One that finds no row may leave them empty instead: case
// 9002 gives "||" at the end, and employee 1003 gives a name of one blank, the separator between
// two empty parts.
INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsCalcFields,
    ::testing::Values(
        CalcCase {"Complete",
                  {{"COD_EMPL", 1001.0}, {"NRO_CONT", "C-1001"}, {"RMT_SOUV", 501}, {"CAS_CONT", 9001}},
                  kFullName + "|INT-1001|2500000.75|RAD-9001|S",
                  {"DtsPNmEmple P_COD_EMPL=Float:1001 P_NRO_CONT=String:C-1001 P_COD_EMPR=Integer:1",
                   "DtsPNmSouvr P_COD_EMPL=Float:1001 P_COD_EMPR=String:1 P_RMT_SOUV=String:501",
                   "DtsPTemporal P_COD_EMPR=Integer:1 P_COD_EMPL=Integer:1001 P_RMT_REGI=Integer:9001 "
                   "P_COD_PROG=String:VNmRuvel"}},
        CalcCase {"EmployeeWithoutContract",
                  {{"COD_EMPL", 1001.0}, {"RMT_SOUV", 501}},
                  "~|~|2500000.75|~|~",
                  {"DtsPNmSouvr P_COD_EMPL=Float:1001 P_COD_EMPR=String:1 P_RMT_SOUV=String:501"}},
        CalcCase {"ContractWithoutEmployeeRow",
                  {{"COD_EMPL", 1003.0}, {"NRO_CONT", "C-1003"}, {"RMT_SOUV", 501}},
                  " ||~|~|~",
                  {"DtsPNmEmple P_COD_EMPL=Float:1003 P_NRO_CONT=String:C-1003 P_COD_EMPR=Integer:1",
                   "DtsPNmSouvr P_COD_EMPL=Float:1003 P_COD_EMPR=String:1 P_RMT_SOUV=String:501"}},
        CalcCase {"EmployeeWithoutRequest",
                  {{"COD_EMPL", 1001.0}, {"NRO_CONT", "C-1001"}},
                  kFullName + "|INT-1001|~|~|~",
                  {"DtsPNmEmple P_COD_EMPL=Float:1001 P_NRO_CONT=String:C-1001 P_COD_EMPR=Integer:1",
                   "DtsPNmSouvr P_COD_EMPL=Float:1001 P_COD_EMPR=String:1 P_RMT_SOUV=String:"}},
        CalcCase {"CaseWithoutEmployee",
                  {{"CAS_CONT", 9003}},
                  "~|~|~|RAD-9003|N",
                  {"DtsPTemporal P_COD_EMPR=Integer:1 P_COD_EMPL=Integer:0 P_RMT_REGI=Integer:9003 "
                   "P_COD_PROG=String:VNmRuvel"}},
        CalcCase {"CaseWithoutDocumentOfThisProgram",
                  {{"COD_EMPL", 1001.0}, {"NRO_CONT", "C-1001"}, {"RMT_SOUV", 501}, {"CAS_CONT", 9002}},
                  kFullName + "|INT-1001|2500000.75||",
                  {"DtsPNmEmple P_COD_EMPL=Float:1001 P_NRO_CONT=String:C-1001 P_COD_EMPR=Integer:1",
                   "DtsPNmSouvr P_COD_EMPL=Float:1001 P_COD_EMPR=String:1 P_RMT_SOUV=String:501",
                   "DtsPTemporal P_COD_EMPR=Integer:1 P_COD_EMPL=Integer:1001 P_RMT_REGI=Integer:9002 "
                   "P_COD_PROG=String:VNmRuvel"}},
        CalcCase {"NameCutToFiftyCharacters",
                  {{"COD_EMPL", 1002.0}, {"NRO_CONT", "C-1002"}},
                  kLongName + "|INT-1002|~|~|~",
                  {"DtsPNmEmple P_COD_EMPL=Float:1002 P_NRO_CONT=String:C-1002 P_COD_EMPR=Integer:1",
                   "DtsPNmSouvr P_COD_EMPL=Float:1002 P_COD_EMPR=String:1 P_RMT_SOUV=String:"}},
        // Name and filing by the company selected on the window, the credit amount by the record's.
        CalcCase {
            "RecordOfAnotherCompany",
            {{"COD_EMPR", 2}, {"COD_EMPL", 1001.0}, {"NRO_CONT", "C-1001"}, {"RMT_SOUV", 501}, {"CAS_CONT", 9001}},
            kFullName + "|INT-1001|1.5|RAD-9001|S",
            {"DtsPNmEmple P_COD_EMPL=Float:1001 P_NRO_CONT=String:C-1001 P_COD_EMPR=Integer:1",
             "DtsPNmSouvr P_COD_EMPL=Float:1001 P_COD_EMPR=String:2 P_RMT_SOUV=String:501",
             "DtsPTemporal P_COD_EMPR=Integer:1 P_COD_EMPL=Integer:1001 P_RMT_REGI=Integer:9001 "
             "P_COD_PROG=String:VNmRuvel"}},
        // An employee number beyond 32 bits goes to the filing lookup as the double it is.
        CalcCase {"EmployeeNumberBeyond32Bits",
                  {{"COD_EMPL", 3000000000.0}, {"CAS_CONT", 9004}},
                  "~|~|~|RAD-9004|S",
                  {"DtsPNmSouvr P_COD_EMPL=Float:3000000000 P_COD_EMPR=String:1 P_RMT_SOUV=String:",
                   "DtsPTemporal P_COD_EMPR=Integer:1 P_COD_EMPL=Float:3000000000 P_RMT_REGI=Integer:9004 "
                   "P_COD_PROG=String:VNmRuvel"}},
        CalcCase {"NothingToLookUp", {}, "~|~|~|~|~", {}}),
    [](const ::testing::TestParamInfo<CalcCase>& info) { return std::string(info.param.name); });

class PaymentsCalcLookups : public PaymentsFixture {
protected:
    TFormatSettingsScope formats;
};

TEST_F(PaymentsCalcLookups, StatementsReachTheServerAsTheyStand)
{
    // Checks the constant itself before the server is involved, so a blank lost while editing it
    // shows up here and not as a wrong statement.
    ASSERT_EQ(155, kRadicado.size());
    AddPayment({{"CAS_CONT", 9001}});
    // Opening already calculates the first record, so the mark has to come before it.
    MarkTrace();
    OpenAsTheScreenDoes();
    QStringList sql;
    for (const SqlTraceLine& l : TraceSinceMark())
        if (l.Provider == "DtsPNmEmple" || l.Provider == "DtsPNmSouvr" || l.Provider == "DtsPTemporal") sql << l.Sql;
    // Equality with the whole list also shows that opening ran each of the three lookups once, in
    // the order employee, credit, filing.
    EXPECT_EQ(QStringList({kEmple, kSouvr, kRadicado}), sql);
    EXPECT_EQ(kFullName + "|INT-1001|2500000.75|RAD-9001|S", CalcFields(dm));
}

TEST_F(PaymentsCalcLookups, CreditAmountComesOverWithItsDisplayFormat)
{
    AddPayment();
    OpenAsTheScreenDoes();
    EXPECT_EQ(2500000.75, dm->QryNmRuvelDtfNmbValMonto->AsFloat());
    // The display format adds the currency sign and the grouping, while the value read above stays
    // the plain number.
    EXPECT_EQ(QStringLiteral("$ 2,500,000.75"), dm->QryNmRuvelDtfNmbValMonto->DisplayText());
}

TEST_F(PaymentsCalcLookups, EveryMoveQueriesTheServerAgain)
{
    AddPayment({{"MES_PAGO", 1}});
    AddPayment({{"MES_PAGO", 2}, {"COD_EMPL", 1002.0}, {"NRO_CONT", "C-1002"}});
    OpenAsTheScreenDoes();
    // Marks, moves and keeps the first word of each lookup line, which is the provider name, so
    // that moves can be compared without their parameters.
    auto namesAfter = [&](const std::function<void()>& move) {
        MarkTrace();
        move();
        QStringList out;
        for (const QString& l : Lookups(TraceSinceMark())) out << l.section(u' ', 0, 0);
        return out;
    };
    // Neither record has a case, so the filing lookup stays out.
    const QStringList one = {"DtsPNmEmple", "DtsPNmSouvr"};
    EXPECT_EQ(one, namesAfter([&] { dm->QryNmRuvel->Next(); }));
    // The credit query ran for employee 1002 as well but found no amount, which leaves the field
    // null and not at the amount of the record before.
    EXPECT_EQ(kLongName + "|INT-1002|~|~|~", CalcFields(dm));
    // The first record was calculated on opening, yet going back to it queries the server anew:
    // results of an earlier visit are not reused.
    EXPECT_EQ(one, namesAfter([&] { dm->QryNmRuvel->Prior(); }));
    EXPECT_EQ(kFullName + "|INT-1001|2500000.75|~|~", CalcFields(dm));
}

// The display form has currency sign and grouping; the text form has neither but still follows the
// locale's decimal sign.
struct AmountCase {
    const char* name;
    const char* locale;
    QString display;
    QString text;
};
void PrintTo(const AmountCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsCreditAmount : public PaymentsFixture, public ::testing::WithParamInterface<AmountCase> { };

// The credit amount comes over as the request's text and is read back as a number: in every
// locale it keeps its value and shows in the locale's form.
TEST_P(PaymentsCreditAmount, KeepsItsValueAndShowsInTheLocalesForm)
{
    // Must stand before the record is opened, because the amount becomes text and is read back
    // during the calculation. Both steps need the same decimal sign: "2500000,75" gives 2500000.75
    // only where the comma is the decimal sign.
    const TFormatSettingsScope formats(GetParam().locale);
    AddPayment();
    OpenAsTheScreenDoes();
    EXPECT_EQ(2500000.75, dm->QryNmRuvelDtfNmbValMonto->AsFloat());
    EXPECT_EQ(GetParam().display, dm->QryNmRuvelDtfNmbValMonto->DisplayText());
    EXPECT_EQ(GetParam().text, dm->QryNmRuvelDtfNmbValMonto->AsString());
}

INSTANTIATE_TEST_SUITE_P(Payments, PaymentsCreditAmount,
                         ::testing::Values(AmountCase {"C", "C.UTF-8", "$ 2,500,000.75", "2500000.75"},
                                           AmountCase {"Colombia", "es_CO.UTF-8", "$ 2.500.000,75", "2500000,75"}),
                         [](const ::testing::TestParamInfo<AmountCase>& info) { return std::string(info.param.name); });

TEST_F(PaymentsCalcLookups, ServerFailureReachesTheOperation)
{
    // The case number is what makes the filing lookup run; without it the dropped table would not
    // be asked for.
    AddPayment({{"CAS_CONT", 9001}});
    ASSERT_EQ(QString(), db.Exec(QStringLiteral("DROP TABLE GN_LOGFI")));
    const QString shown = Run([&] { OpenAsTheScreenDoes(); });
    // The table name is matched in either case, since PostgreSQL folds unquoted names to small
    // letters in its messages.
    EXPECT_TRUE(shown.contains(QLatin1String("GN_LOGFI"), Qt::CaseInsensitive)) << shown.toStdString();
}

}  // namespace
