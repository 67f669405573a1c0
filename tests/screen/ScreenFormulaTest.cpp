// The subsidy formula of the calculate button: the company's monthly interest share and the
// subsidy in double precision, rounding nothing; the three empty-text checks in order; the
// negative subsidy; nothing at all while browsing.

#include "ScreenFixture.h"

namespace {

// Puts the calculate button through its outcomes on a new record: values written, a warning, a
// missing text, a rate with no result. The tests build the record with NewRecord, calculate, and
// read the message boxes, INT_ETVD, VAL_SUBS and the focus. The expected numbers follow from share
// = previous balance * ((1 + rate / 100)^(1/12) - 1) and subsidy = (interest paid - share) / 2.
// The last test stays in browse state, where the click must leave no mark.
class ScreenFormula : public ScreenTest {
protected:
    // A new record with the company rate t and the amounts typed as a user types them.
    void NewRecord(double rate, const QString& previous, const QString& interest)
    {
        // Comes first, since the fields need a record being edited. The rate goes straight into
        // its field, while the amounts pass through their edits; an empty text leaves its edit
        // untouched.
        Insert();
        dm->QryNmRuvelTAS_EMPR->SetAsFloat(rate);  // the rate the parameters would give
        if (!previous.isEmpty()) Enter(form->DBEMonCredito, previous);
        if (!interest.isEmpty()) Enter(form->DBEdtInteresesPagadosBanco, interest);
        ASSERT_EQ(QStringList(), shown);
    }
};

struct FormulaCase {
    const char* name;
    double rate;
    const char* interestShare;  // INT_ETVD to 9 decimals
    const char* subsidy;  // VAL_SUBS to 9 decimals
    const char* message;  // "" when the calculation ends well
};
// Found by gtest through argument-dependent lookup; without it a failing case would be printed as
// raw bytes.
void PrintTo(const FormulaCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenFormulaCases : public ScreenFormula, public ::testing::WithParamInterface<FormulaCase> { };

TEST_P(ScreenFormulaCases, WritesTheInterestShareAndTheSubsidy)
{
    const FormulaCase& c = GetParam();
    NewRecord(c.rate, QStringLiteral("10000000"), QStringLiteral("150000"));
    dm->QryNmRuvelTAS_PORC->SetAsFloat(99.0);  // the credit rate takes no part
    // DBETasa is neither where a good calculation ends nor where an empty-text check sends the
    // focus, so finding it there afterwards means the handler moved nothing.
    form->DBETasa->setFocus(Qt::OtherFocusReason);
    MarkTrace();

    form->BitBtnCalcular->Click();

    EXPECT_EQ(c.message[0] ? QStringList {QString::fromUtf8(c.message)} : QStringList(), shown);
    // Both values are expected in the negative case too: the warning comes with the fields
    // written, not instead of them.
    EXPECT_EQ(QString::fromLatin1(c.interestShare), Fixed9(dm->QryNmRuvelINT_ETVD->AsFloat()));
    EXPECT_EQ(QString::fromLatin1(c.subsidy), Fixed9(dm->QryNmRuvelVAL_SUBS->AsFloat()));
    EXPECT_EQ(10000000.0, dm->QryNmRuvelSAL_ANTE->AsFloat());
    EXPECT_EQ(150000.0, dm->QryNmRuvelINT_PAGA->AsFloat());
    EXPECT_EQ(dsInsert, dm->QryNmRuvel->State());  // nothing posted
    EXPECT_EQ(c.message[0] ? QStringLiteral("DBETasa") : QStringLiteral("DBEValCuota"), FocusName());
    for (const SqlTraceLine& l : TraceSinceMark()) EXPECT_NE(QStringLiteral("apply"), l.Kind);
}

// Worked from a balance of 10,000,000 and 150,000 of interest. At 12 % the share is 94,887.93 and
// the subsidy (150,000 - 94,887.93) / 2 = 27,556.04; at 30 % the share of 221,044.51 exceeds the
// interest paid and the half turns negative. At 0 % the root is 1, so the share is 0 and the
// subsidy 75,000; at -100 % the root is 0, the share is minus the whole balance and the subsidy
// 10,150,000 / 2.
INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenFormulaCases,
    ::testing::Values(FormulaCase {"TwelvePercent", 12.0, "94887.929345830", "27556.035327085", ""},
                      FormulaCase {"ThirtyPercentIsNegative", 30.0, "221044.505936159", "-35522.252968079",
                                   "El Valor del Subsidio es negativo. Revise la Tasa %."},
                      FormulaCase {"ZeroRate", 0.0, "0.000000000", "75000.000000000", ""},
                      FormulaCase {"MinusHundredPercent", -100.0, "-10000000.000000000", "5075000.000000000", ""}),
    [](const ::testing::TestParamInfo<FormulaCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenFormula, TheMonthlyRateIsTheTwelfthRootKeptInDoublePrecision)
{
    NewRecord(12.0, QStringLiteral("10000000"), QStringLiteral("150000"));
    form->BitBtnCalcular->Click();
    // Turns the share back into a monthly percentage: 94,887.93 * 100 / 10,000,000 = 0.94888,
    // where a plain 12 / 12 would give 1.
    const double m = dm->QryNmRuvelINT_ETVD->AsFloat() * 100.0 / 10000000.0;
    EXPECT_EQ(QStringLiteral("0.9488792934583"), QString::number(m, 'f', 13));
    // No rounding to cents or any unit: the values keep their fractions.
    EXPECT_NE(std::round(dm->QryNmRuvelINT_ETVD->AsFloat() * 100.0) / 100.0, dm->QryNmRuvelINT_ETVD->AsFloat());
}

TEST_F(ScreenFormula, ASubsidyOfExactlyZeroPasses)
{
    // "0" is not an empty text, so the checks let it pass; the subsidy is (0 - 0) / 2 = 0, and
    // only one below zero is warned about.
    NewRecord(12.0, QStringLiteral("0"), QStringLiteral("0"));
    form->BitBtnCalcular->Click();
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(0.0, dm->QryNmRuvelVAL_SUBS->AsFloat());
    // Tells a written 0 from a field that was never filled.
    EXPECT_FALSE(dm->QryNmRuvelVAL_SUBS->IsNull());
    EXPECT_EQ(QStringLiteral("DBEValCuota"), FocusName());
}

TEST_F(ScreenFormula, TheKeyCalculatesAsTheButtonDoes)
{
    NewRecord(12.0, QStringLiteral("10000000"), QStringLiteral("150000"));
    form->DBEValCuota->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->DBEValCuota, Qt::Key_F9);
    EXPECT_EQ(QStringLiteral("27556.035327085"), Fixed9(dm->QryNmRuvelVAL_SUBS->AsFloat()));
}

TEST_F(ScreenFormula, AnAmountTypedButNotYetLeftIsWrittenBeforeTheCalculation)
{
    NewRecord(12.0, QStringLiteral("10000000"), QString());
    Type(form->DBEdtInteresesPagadosBanco, QStringLiteral("150000"));  // still in the edit
    form->BitBtnCalcular->Click();
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(QStringLiteral("27556.035327085"), Fixed9(dm->QryNmRuvelVAL_SUBS->AsFloat()));
}

struct EmptyCase {
    const char* name;
    bool rate;
    const char* previous;
    const char* interest;
    const char* message;
    const char* focus;
};
void PrintTo(const EmptyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenFormulaChecks : public ScreenFormula, public ::testing::WithParamInterface<EmptyCase> { };

TEST_P(ScreenFormulaChecks, StopAtTheFirstEmptyTextWithTheFocusOnIt)
{
    const EmptyCase& c = GetParam();
    NewRecord(12.0, QString::fromLatin1(c.previous), QString::fromLatin1(c.interest));
    if (!c.rate) dm->QryNmRuvelTAS_EMPR->Clear();
    form->DBETasa->setFocus(Qt::OtherFocusReason);

    form->BitBtnCalcular->Click();

    EXPECT_EQ(QStringList {QString::fromUtf8(c.message)}, shown);
    EXPECT_EQ(QString::fromLatin1(c.focus), FocusName());
    // Null, not 0: a check that fails ends the handler before either result is written.
    EXPECT_TRUE(dm->QryNmRuvelINT_ETVD->IsNull());
    EXPECT_TRUE(dm->QryNmRuvelVAL_SUBS->IsNull());
    EXPECT_EQ(dsInsert, dm->QryNmRuvel->State());
}

// The checks run in the order rate, previous balance, interest. NothingAtAll lacks all three and
// still reports the rate alone; the balance is reported once a rate is there, the interest once
// both others are.
INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenFormulaChecks,
    ::testing::Values(
        EmptyCase {"NoRate", false, "10000000", "150000", "Debe digitar una Tasa % Empresa", "DBETasaEmpr"},
        EmptyCase {"NoRateNoPreviousBalance", false, "", "150000", "Debe digitar una Tasa % Empresa", "DBETasaEmpr"},
        EmptyCase {"NothingAtAll", false, "", "", "Debe digitar una Tasa % Empresa", "DBETasaEmpr"},
        EmptyCase {"NoPreviousBalance", true, "", "150000", "Debe digitar una Saldo Anterior", "DBEMonCredito"},
        EmptyCase {"NoPreviousBalanceNoInterest", true, "", "", "Debe digitar una Saldo Anterior", "DBEMonCredito"},
        EmptyCase {"NoInterest", true, "10000000", "", "Intereses Pagados Banco", "DBEdtInteresesPagadosBanco"}),
    [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenFormula, ARateBelowMinusHundredPercentStopsBeforeAnythingIsWritten)
{
    // 1 + (-150 / 100) = -0.5, and a negative base has no real value for the power 1/12; at -100 %
    // the base is 0 and the calculation still works.
    NewRecord(-150.0, QStringLiteral("10000000"), QStringLiteral("150000"));
    form->BitBtnCalcular->Click();
    EXPECT_EQ(QStringList {"Operación de punto flotante no válida"}, shown);
    EXPECT_TRUE(dm->QryNmRuvelINT_ETVD->IsNull());
    EXPECT_TRUE(dm->QryNmRuvelVAL_SUBS->IsNull());
}

TEST_F(ScreenFormula, WhileBrowsingNothingHappensAtAll)
{
    // The demo record has every text the calculation reads.
    ASSERT_EQ(dsBrowse, dm->QryNmRuvel->State());
    ASSERT_FALSE(form->DBETasaEmpr->Text().isEmpty());
    const QString shareBefore = Fixed9(dm->QryNmRuvelINT_ETVD->AsFloat());
    const QString subsidyBefore = Fixed9(dm->QryNmRuvelVAL_SUBS->AsFloat());
    form->DBETasa->setFocus(Qt::OtherFocusReason);
    MarkTrace();

    form->BitBtnCalcular->Click();

    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
    EXPECT_EQ(shareBefore, Fixed9(dm->QryNmRuvelINT_ETVD->AsFloat()));
    EXPECT_EQ(subsidyBefore, Fixed9(dm->QryNmRuvelVAL_SUBS->AsFloat()));
    EXPECT_EQ(QStringLiteral("DBETasa"), FocusName());
    EXPECT_EQ(size_t(0), TraceSinceMark().size());

    // Empty texts do not stop it either: it looks at nothing while browsing.
    form->cmbEmpresa->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->cmbEmpresa, Qt::Key_Down);  // company 2: no company rate in its records
    ASSERT_TRUE(form->DBETasaEmpr->Text().isEmpty());
    // Drops anything the change of company may have shown, so that the check below covers the
    // click alone.
    shown.clear();
    form->BitBtnCalcular->Click();
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(static_cast<QWidget*>(form->cmbEmpresa), QApplication::focusWidget());
}

}  // namespace
