// The reaction to a change of the current record: the state combo of the main window, and the
// workflow task of the record's case.

#include "PaymentsFixture.h"

namespace {

struct ComboCase {
    const char* name;
    const char* state;
    bool enabled;
};
// googletest finds this by argument lookup and prints the case's name in its reports instead of
// the raw bytes of the struct.
void PrintTo(const ComboCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsComboRule : public PaymentsFixture, public ::testing::WithParamInterface<ComboCase> { };

TEST_P(PaymentsComboRule, EnablesTheStateComboOnlyForPending)
{
    // The first record gets a state that puts the combo in the opposite position, so the move to
    // the second must change it. For Approved, the first record is P and enables the combo, then A
    // has to disable it.
    AddPayment({{"MES_PAGO", 1}, {"EST_SOLI", GetParam().enabled ? "A" : "P"}});
    AddPayment({{"MES_PAGO", 2}, {"EST_SOLI", GetParam().state}});
    OpenAsTheScreenDoes();
    ASSERT_EQ(!GetParam().enabled, ComboEnabled());
    dm->QryNmRuvel->Next();
    EXPECT_EQ(GetParam().enabled, ComboEnabled());
}

// Empty and LowerCaseP pin the comparison to exactly "P": a blank state or a small p leaves the
// combo disabled.
INSTANTIATE_TEST_SUITE_P(Payments, PaymentsComboRule,
                         ::testing::Values(ComboCase {"Pending", "P", true}, ComboCase {"Approved", "A", false},
                                           ComboCase {"Rejected", "N", false}, ComboCase {"Inactive", "I", false},
                                           ComboCase {"Empty", "", false}, ComboCase {"LowerCaseP", "p", false}),
                         [](const ::testing::TestParamInfo<ComboCase>& info) { return std::string(info.param.name); });

class PaymentsAfterScroll : public PaymentsFixture {
protected:
    // P_CAS_CONT of each task query since the mark, as "Type:value".
    QStringList TaskQueries()
    {
        QStringList out;
        for (const SqlTraceLine& l : TraceSinceMark()) {
            if (l.Provider != QLatin1String("DtsPWfNhtar")) continue;
            EXPECT_EQ(QStringList({"P_CAS_CONT"}), l.ParamNames());
            // The expectation above does not stop the helper, so a query without parameters must
            // be skipped before the first one is read.
            if (!l.Params.empty()) out << l.Params[0].Type + u':' + l.Params[0].Text();
        }
        return out;
    }
};

TEST_F(PaymentsAfterScroll, OpeningRunsTheRuleForTheFirstRecord)
{
    AddPayment({{"EST_SOLI", "P"}});
    // Disabled by hand first, so that finding it enabled shows that opening ran the rule.
    FrmNmRuvel->DBCbxEstado->setEnabled(false);
    OpenAsTheScreenDoes();
    EXPECT_TRUE(ComboEnabled());
}

TEST_F(PaymentsAfterScroll, TaskFollowsTheCurrentRecordsCase)
{
    AddPayment({{"MES_PAGO", 1}, {"CAS_CONT", 9001}});
    AddPayment({{"MES_PAGO", 2}, {"CAS_CONT", 9005}});
    // No case is given here; the query then carries 0 and finds no task, so the responsible field
    // reads as 0.0.
    AddPayment({{"MES_PAGO", 3}});
    MarkTrace();
    OpenAsTheScreenDoes();
    EXPECT_EQ(555.0, dm->QryWfNhtarCOD_RESP->AsFloat());
    EXPECT_EQ(3, dm->QryWfNhtarCOD_FLUJ->AsInteger());
    dm->QryNmRuvel->Next();
    EXPECT_EQ(666.0, dm->QryWfNhtarCOD_RESP->AsFloat());
    dm->QryNmRuvel->Next();
    EXPECT_TRUE(dm->QryWfNhtar->IsEmpty());
    EXPECT_EQ(0.0, dm->QryWfNhtarCOD_RESP->AsFloat());
    dm->QryNmRuvel->First();
    EXPECT_EQ(555.0, dm->QryWfNhtarCOD_RESP->AsFloat());
    // The second 9001 shows that returning to a record reads its task again instead of reusing the
    // first answer.
    EXPECT_EQ(QStringList({"Integer:9001", "Integer:9005", "Integer:0", "Integer:9001"}), TaskQueries());
}

TEST_F(PaymentsAfterScroll, EditingDoesNotReadTheTaskAgain)
{
    AddPayment({{"CAS_CONT", 9001}});
    OpenAsTheScreenDoes();
    MarkTrace();
    dm->QryNmRuvel->Edit();
    // The case changes in the edit buffer without a move to another record, so the task of 9001,
    // with 555, must stay in place.
    dm->QryNmRuvelCAS_CONT->SetAsInteger(9005);
    EXPECT_EQ(QStringList(), TaskQueries());
    EXPECT_EQ(555.0, dm->QryWfNhtarCOD_RESP->AsFloat());
}

TEST_F(PaymentsAfterScroll, NewRecordEnablesTheComboAndReadsTheTaskOfCaseZero)
{
    // An approved record leaves the combo disabled, so the enabled state after Append comes from
    // the new record.
    AddPayment({{"EST_SOLI", "A"}, {"CAS_CONT", 9001}});
    OpenAsTheScreenDoes();
    ASSERT_FALSE(ComboEnabled());
    MarkTrace();
    EXPECT_EQ(QString(), Run([&] { dm->QryNmRuvel->Append(); }));
    EXPECT_TRUE(ComboEnabled());
    EXPECT_EQ(QStringList({"Integer:0"}), TaskQueries());
    EXPECT_TRUE(dm->QryWfNhtar->IsEmpty());
}

TEST_F(PaymentsAfterScroll, RefusedNewRecordRunsTheRuleForTheRecordReturnedTo)
{
    AddPayment({{"EST_SOLI", "A"}, {"CAS_CONT", 9001}});
    Application->Tag = 3;  // no UVR parameters
    OpenAsTheScreenDoes();
    // Set against what the rule gives for an approved record: it turns false again if the rule
    // runs on the way back from the refused Append. The trace must then hold a single query for
    // 9001 and none for case 0.
    FrmNmRuvel->DBCbxEstado->setEnabled(true);
    MarkTrace();
    EXPECT_EQ(QStringLiteral("No existe Tasa % Empresa en Parámetros UVR"), Run([&] { dm->QryNmRuvel->Append(); }));
    EXPECT_FALSE(ComboEnabled());
    EXPECT_EQ(QStringList({"Integer:9001"}), TaskQueries());
    EXPECT_EQ(555.0, dm->QryWfNhtarCOD_RESP->AsFloat());
}

}  // namespace
