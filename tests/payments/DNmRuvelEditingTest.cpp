// A payment record as the base form drives it: new-record defaults, the missing company rate,
// the approval lock and the edit stamp, the balance check, and the checks before posting.

#include "PaymentsFixture.h"

#include <cmath>
#include <limits>

namespace {

// Drives a payment record through appending, editing, field changes and posting, and checks the
// message shown, the dataset's state and the stored row. Tests seed rows with AddPayment, open the
// data with OpenAsTheScreenDoes, and put the step under test inside Run, whose text is compared
// with the expected message, empty when nothing may be shown. Several refusal tests also dump
// NM_RUVEL before and after, so that a message alone does not pass for a refusal. The
// parameterised cases carry a name that ends up in the test's name and, through PrintTo, in its
// failure output.
QStringList NonNullDataFields(const TDataSet* ds)
{
    QStringList out;
    // Lookup and calculated fields are left out, as they can hold a value without any default
    // having been set. The names come in field order.
    for (const TField* f : ds->Fields())
        if (f->FieldKind() == fkData && !f->IsNull()) out << f->FieldName();
    return out;
}

class PaymentsNewRecord : public PaymentsFixture { };

// The whole list of filled fields is compared, so an extra default fails the test just as a
// missing one does. The payment stored beforehand makes a value carried over from an existing
// record visible too.
TEST_F(PaymentsNewRecord, SetsExactlyTheSixDefaults)
{
    AddPayment();
    OpenAsTheScreenDoes();
    EXPECT_EQ(QString(), Run([&] { dm->QryNmRuvel->Append(); }));

    // An assertion, because outside insert state the fields read below would belong to the stored
    // payment.
    ASSERT_EQ(dsInsert, dm->QryNmRuvel->State());
    // The order is that of the dataset's fields, not that in which the defaults are set. RMT_RUVE
    // is absent: a record has no number yet when it is appended.
    EXPECT_EQ(QStringList({"ACT_USUA", "ACT_HORA", "ACT_ESTA", "COD_EMPR", "TAS_EMPR", "EST_SOLI"}),
              NonNullDataFields(dm->QryNmRuvel));
    EXPECT_EQ(1, dm->QryNmRuvelCOD_EMPR->AsInteger());
    EXPECT_EQ(QStringLiteral("ANA"), dm->QryNmRuvelACT_USUA->AsString());
    EXPECT_EQ(AhoraTexto(), SqlDateTimeText(dm->QryNmRuvelACT_HORA->AsDateTime()));
    EXPECT_EQ(QStringLiteral("A"), dm->QryNmRuvelACT_ESTA->AsString());
    // 12.5 has an exact binary form, so comparing doubles for equality holds here; the same goes
    // for 9.75 below.
    EXPECT_EQ(12.5, dm->QryNmRuvelTAS_EMPR->AsFloat());
    EXPECT_EQ(QStringLiteral("P"), dm->QryNmRuvelEST_SOLI->AsString());
}

TEST_F(PaymentsNewRecord, TakesTheRateOfTheCurrentCompany)
{
    // Set before the datasets are opened, since the company in Tag decides which rate is loaded.
    // Company 2 has 9.75 where company 1 has 12.5, so a rate kept from the wrong company shows.
    Application->Tag = 2;
    OpenAsTheScreenDoes();
    EXPECT_EQ(QString(), Run([&] { dm->QryNmRuvel->Append(); }));
    EXPECT_EQ(2, dm->QryNmRuvelCOD_EMPR->AsInteger());
    EXPECT_EQ(9.75, dm->QryNmRuvelTAS_EMPR->AsFloat());
}

// The company goes into Application->Tag. With openParameters false, the new record is tried while
// the rate dataset is closed.
struct RateCase {
    const char* name;
    int company;
    bool openParameters;
};
void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsMissingRate : public PaymentsFixture, public ::testing::WithParamInterface<RateCase> { };

// A refused Append must put the dataset back where it was: browsing, with the same row count, on
// the same record, and with nothing stored.
TEST_P(PaymentsMissingRate, RefusesTheNewRecordAndLeavesNoneBehind)
{
    AddPayment({{"RMT_SOUV", 1}});
    AddPayment({{"RMT_SOUV", 2}});
    Application->Tag = GetParam().company;
    if (GetParam().openParameters) {
        OpenAsTheScreenDoes();
    } else {
        dm->QryNmPauvr->Close();  // the fixture's window opened it for company 1
        // Closed and opened again so that it reads the two payments just added, as this branch
        // does without OpenAsTheScreenDoes.
        dm->QryNmRuvel->Close();
        dm->QryNmRuvel->Open();
    }
    // The cursor is moved off the first row on purpose: a refusal that fell back to the start
    // would give RecNo 1 instead of 2.
    dm->QryNmRuvel->Last();
    const QStringList before = db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL"));

    EXPECT_EQ(QStringLiteral("No existe Tasa % Empresa en Parámetros UVR"), Run([&] { dm->QryNmRuvel->Append(); }));
    EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
    EXPECT_EQ(2, dm->QryNmRuvel->RecordCount());
    EXPECT_EQ(2, dm->QryNmRuvel->RecNo());
    EXPECT_EQ(2, dm->QryNmRuvelRMT_SOUV->AsInteger());
    EXPECT_EQ(before, db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL")));
}

// Company 1 does have a rate, 12.5 in the defaults test, so its refusal comes from the closed
// parameter dataset alone.
INSTANTIATE_TEST_SUITE_P(Payments, PaymentsMissingRate,
                         ::testing::Values(RateCase {"CompanyWithoutParameters", 3, true},
                                           RateCase {"CompanyWithEmptyRate", 4, true},
                                           RateCase {"ParametersNotOpen", 1, false}),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

// ---- editing

struct EditCase {
    const char* name;
    // Stored in EST_SOLI, the state of the request, which alone decides whether Edit is allowed.
    const char* state;
    bool editable;
};
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsEditLock : public PaymentsFixture, public ::testing::WithParamInterface<EditCase> { };

// Edit itself gives the verdict, before any field is changed: either it is refused with the record
// untouched, or the user, time and status are stamped at once, without waiting for Post.
TEST_P(PaymentsEditLock, ApprovedRecordsCannotBeEditedOthersAreStampedAtOnce)
{
    AddPayment({{"EST_SOLI", GetParam().state}});
    OpenAsTheScreenDoes();
    const QString shown = Run([&] { dm->QryNmRuvel->Edit(); });

    if (!GetParam().editable) {
        EXPECT_EQ(QStringLiteral("La soliciud se encuentra aprobada, no se puede editar..."), shown);
        EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
        EXPECT_EQ(QStringLiteral("CARGA"), dm->QryNmRuvelACT_USUA->AsString());
        // ACT_ESTA is not the approval state: its A belongs to the row as it was loaded, and an
        // accepted edit turns it into M.
        EXPECT_EQ(QStringLiteral("A"), dm->QryNmRuvelACT_ESTA->AsString());
        return;
    }
    EXPECT_EQ(QString(), shown);
    ASSERT_EQ(dsEdit, dm->QryNmRuvel->State());
    EXPECT_EQ(QStringLiteral("ANA"), dm->QryNmRuvelACT_USUA->AsString());
    EXPECT_EQ(QStringLiteral("M"), dm->QryNmRuvelACT_ESTA->AsString());
    EXPECT_EQ(AhoraTexto(), SqlDateTimeText(dm->QryNmRuvelACT_HORA->AsDateTime()));
}

// Only a capital A locks the record. The lower-case case pins down that the comparison respects
// case, so "a" stays editable.
INSTANTIATE_TEST_SUITE_P(Payments, PaymentsEditLock,
                         ::testing::Values(EditCase {"Approved", "A", false}, EditCase {"Pending", "P", true},
                                           EditCase {"Rejected", "N", true}, EditCase {"Inactive", "I", true},
                                           EditCase {"LowerCaseA", "a", true}),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

class PaymentsEditStamp : public PaymentsFixture { };

// The stamp made by Edit lives in the record being edited, so Cancel must bring back the loaded
// user, status and time, and the table must not have changed at all.
TEST_F(PaymentsEditStamp, CancelDiscardsTheStamp)
{
    AddPayment();
    OpenAsTheScreenDoes();
    const QStringList before = db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL"));
    dm->QryNmRuvel->Edit();
    dm->QryNmRuvel->Cancel();
    EXPECT_EQ(QStringLiteral("CARGA"), dm->QryNmRuvelACT_USUA->AsString());
    EXPECT_EQ(QStringLiteral("A"), dm->QryNmRuvelACT_ESTA->AsString());
    EXPECT_EQ(DateTimeText(2024, 1, 2, 8), SqlDateTimeText(dm->QryNmRuvelACT_HORA->AsDateTime()));
    EXPECT_EQ(before, db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL")));
}

TEST_F(PaymentsEditStamp, PostStoresTheStampTakenWhenEditingBegan)
{
    AddPayment();
    OpenAsTheScreenDoes();
    dm->QryNmRuvel->Edit();
    // Read before posting, so that the stored time is compared with the stamp of Edit and not with
    // the clock at the time of Post.
    const QString stamp = SqlDateTimeText(dm->QryNmRuvelACT_HORA->AsDateTime());
    // 123.25 is exact in binary, so it comes back from the database as the same text.
    dm->QryNmRuvelVAL_CUOT->SetAsFloat(123.25);
    EXPECT_EQ(QString(), Run([&] { dm->QryNmRuvel->Post(); }));
    EXPECT_EQ(QStringList({"ANA|" + stamp + "|M|123.25"}),
              db.Dump(QStringLiteral("SELECT ACT_USUA, ACT_HORA, ACT_ESTA, VAL_CUOT FROM NM_RUVEL")));
}

// ---- balance check

struct BalanceCase {
    const char* name;
    // An empty QVariant stores NULL, which the cases use to see how the check treats a missing
    // balance.
    QVariant ante, nuev;  // stored before editing
    bool setNuev;  // which field the user changes
    double value;
    bool refused;
};
void PrintTo(const BalanceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsBalance : public PaymentsFixture, public ::testing::WithParamInterface<BalanceCase> { };

// The check runs when either balance field changes, not at Post. It reports through a message but
// does not take the value back or end the edit, so the user can go on to correct either field.
TEST_P(PaymentsBalance, NewBalanceMayNotExceedThePreviousOne)
{
    const BalanceCase& c = GetParam();
    AddPayment({{"SAL_ANTE", c.ante}, {"SAL_NUEV", c.nuev}});
    OpenAsTheScreenDoes();
    dm->QryNmRuvel->Edit();
    // The rule ties two fields together, so it can be broken from both sides: by raising the new
    // balance or by lowering the previous one.
    TField* changed = c.setNuev ? static_cast<TField*>(dm->QryNmRuvelSAL_NUEV) : dm->QryNmRuvelSAL_ANTE;
    const QString shown = Run([&] { changed->SetAsFloat(c.value); });
    EXPECT_EQ(c.refused ? QStringLiteral("El nuevo saldo no puede ser mayor al saldo anterior.") : QString(), shown);
    EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
    EXPECT_EQ(c.value, changed->AsFloat());  // the check changes no field
}

// The comparison is strict and an empty balance counts as 0. With an empty previous balance, 10 is
// refused because 10 > 0, while 0 passes. Against 900, a new balance of 900.01 is refused and 900
// passes; with 800 as the new balance, lowering the previous one to 799.99 is refused and 800
// passes.
INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsBalance,
    ::testing::Values(BalanceCase {"NewAboveEmptyPrevious", QVariant(), QVariant(), true, 10.0, true},
                      BalanceCase {"ZeroWithEmptyPrevious", QVariant(), QVariant(), true, 0.0, false},
                      BalanceCase {"NewAbovePrevious", 900.0, 800.0, true, 900.01, true},
                      BalanceCase {"NewEqualToPrevious", 900.0, 800.0, true, 900.0, false},
                      BalanceCase {"NewBelowPrevious", 900.0, 800.0, true, 899.99, false},
                      BalanceCase {"PreviousBelowNew", 900.0, 800.0, false, 799.99, true},
                      BalanceCase {"PreviousEqualToNew", 900.0, 800.0, false, 800.0, false},
                      BalanceCase {"PreviousNegative", 900.0, 800.0, false, -1.0, true}),
    [](const ::testing::TestParamInfo<BalanceCase>& info) { return std::string(info.param.name); });

// ---- before posting

struct PostCase {
    const char* name;
    // Runs between Edit and Post. It is called outside Run, so it should set fields in an order
    // that does not set off the balance check.
    std::function<void(TDtmNmRuvel*)> change;  // on the record in edit (request 501: credit 2500000.75)
    const char* message;  // "" when the post goes through
};
void PrintTo(const PostCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsBeforePost : public PaymentsFixture, public ::testing::WithParamInterface<PostCase> { };

// The checks run in a fixed order, date, subsidy, then credit, and the first one that fails ends
// the post with its message alone.
TEST_P(PaymentsBeforePost, ChecksInOrderAndReportsTheFirstFault)
{
    AddPayment();
    OpenAsTheScreenDoes();
    const QStringList before = db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL"));
    // Makes sure of the premise of the credit cases: they set the new balance to exactly this
    // amount, so another credit in the seeded request would make them pass or fail for the wrong
    // reason.
    ASSERT_EQ(2500000.75, dm->QryNmRuvelDtfNmbValMonto->AsFloat());
    dm->QryNmRuvel->Edit();
    GetParam().change(dm);
    const QString shown = Run([&] { dm->QryNmRuvel->Post(); });
    EXPECT_EQ(QString::fromUtf8(GetParam().message), shown);
    // A first character other than the terminating zero means that the case expects a refusal.
    if (*GetParam().message) {
        EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
        // A refused post leaves the record in edit with the stamp of Edit still on it, while the
        // table keeps the old row.
        EXPECT_EQ(QStringLiteral("M"), dm->QryNmRuvelACT_ESTA->AsString());
        EXPECT_EQ(before, db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL")));
    } else {
        EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
        // The stamp alone makes the row differ, since the user goes from CARGA to ANA and the
        // status from A to M.
        EXPECT_NE(before, db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL")));
    }
    EXPECT_EQ(0, dm->QryNmRuvelRMT_RUVE->AsInteger());  // an edited record keeps its number
}

const char* const kDate = "La fecha de pago no puede ser anterior a la fecha de la solicitud.";
const char* const kSubsidy = "No ha calculado el valor del Subsidio";
// Reported when SAL_NUEV equals the request's credit in DtfNmbValMonto. Equal balances alone do
// not bring it up, as NewBalanceEqualToPreviousPasses shows.
const char* const kCredit = "El saldo anterior no puede ser igual al saldo nuevo.";

// A moment in March 2024, at 10:00 unless told otherwise; z is in milliseconds, for the cases that
// differ by just one.
TDateTime At(int d, int h = 10, int n = 0, int s = 0, int z = 0)
{
    return TDateTime::EncodeDateTime(2024, 3, d, h, n, s, z);
}

// Each case changes only what it needs on a record that would otherwise post. An empty request
// date skips the date check, whereas an empty payment date counts as earlier than any request. The
// subsidy is refused only at zero or empty: negative amounts and even 1e-300 pass, so there is no
// rounding or tolerance.
INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsBeforePost,
    ::testing::Values(
        PostCase {"PaymentDayBeforeRequest",
                  [](TDtmNmRuvel* m) {
                      m->QryNmRuvelFEC_SOLI->SetAsDateTime(At(10));
                      m->QryNmRuvelFEC_PAGO->SetAsDateTime(At(9));
                  },
                  kDate},
        PostCase {"PaymentOneMillisecondBeforeRequest",
                  [](TDtmNmRuvel* m) {
                      // One millisecond is enough to be refused, so the full date and time are
                      // compared and not just the day.
                      m->QryNmRuvelFEC_SOLI->SetAsDateTime(At(10, 10, 0, 0, 1));
                      m->QryNmRuvelFEC_PAGO->SetAsDateTime(At(10, 10, 0, 0, 0));
                  },
                  kDate},
        PostCase {"EqualDates",
                  [](TDtmNmRuvel* m) {
                      m->QryNmRuvelFEC_SOLI->SetAsDateTime(At(10));
                      m->QryNmRuvelFEC_PAGO->SetAsDateTime(At(10));
                  },
                  ""},
        PostCase {"EmptyRequestDateSkipsTheDateCheck",
                  [](TDtmNmRuvel* m) { m->QryNmRuvelFEC_PAGO->SetAsDateTime(At(1)); }, ""},
        PostCase {"EmptyPaymentDateIsEarliest", [](TDtmNmRuvel* m) { m->QryNmRuvelFEC_SOLI->SetAsDateTime(At(10)); },
                  kDate},
        PostCase {"SubsidyZero", [](TDtmNmRuvel* m) { m->QryNmRuvelVAL_SUBS->SetAsFloat(0.0); }, kSubsidy},
        PostCase {"SubsidyEmpty", [](TDtmNmRuvel* m) { m->QryNmRuvelVAL_SUBS->Clear(); }, kSubsidy},
        PostCase {"NegativeSubsidyPasses", [](TDtmNmRuvel* m) { m->QryNmRuvelVAL_SUBS->SetAsFloat(-35522.252968079); },
                  ""},
        PostCase {"TinySubsidyPasses", [](TDtmNmRuvel* m) { m->QryNmRuvelVAL_SUBS->SetAsFloat(1e-300); }, ""},
        PostCase {"NewBalanceEqualToCredit",
                  [](TDtmNmRuvel* m) {
                      // The previous balance is raised first, because the balance check runs at
                      // each change and would report a new balance above the previous one.
                      m->QryNmRuvelSAL_ANTE->SetAsFloat(3000000.0);
                      m->QryNmRuvelSAL_NUEV->SetAsFloat(2500000.75);
                  },
                  kCredit},
        PostCase {"NewBalanceNextToCreditPasses",
                  [](TDtmNmRuvel* m) {
                      m->QryNmRuvelSAL_ANTE->SetAsFloat(3000000.0);
                      // The next double above the credit, about 0.0000000005 more. It passes,
                      // which shows that the comparison with the credit is exact.
                      m->QryNmRuvelSAL_NUEV->SetAsFloat(std::nextafter(2500000.75, 3e6));
                  },
                  ""},
        PostCase {"NewBalanceEqualToPreviousPasses", [](TDtmNmRuvel* m) { m->QryNmRuvelSAL_ANTE->SetAsFloat(800.0); },
                  ""},
        PostCase {"EmptyCreditAndZeroBalance",
                  [](TDtmNmRuvel* m) {
                      // Without a request row the credit is empty and counts as 0, so a new
                      // balance of 0 equals it.
                      m->QryNmRuvelRMT_SOUV->SetAsInteger(999);  // a request without a row
                      m->QryNmRuvelSAL_NUEV->SetAsFloat(0.0);
                  },
                  kCredit},
        PostCase {"EmptyCreditAndEmptyBalance",
                  [](TDtmNmRuvel* m) {
                      m->QryNmRuvelRMT_SOUV->SetAsInteger(999);
                      // Here both sides are empty, and both count as 0, so they are equal as well.
                      m->QryNmRuvelSAL_NUEV->Clear();
                  },
                  kCredit},
        PostCase {"AllThreeFaultsReportTheDate",
                  [](TDtmNmRuvel* m) {
                      // The payment date stays empty, which is enough for the date fault. The
                      // lines below add the other two, and neither of them may be reported.
                      m->QryNmRuvelFEC_SOLI->SetAsDateTime(At(10));
                      m->QryNmRuvelVAL_SUBS->SetAsFloat(0.0);
                      m->QryNmRuvelSAL_ANTE->SetAsFloat(3000000.0);
                      m->QryNmRuvelSAL_NUEV->SetAsFloat(2500000.75);
                  },
                  kDate},
        PostCase {"SubsidyBeforeBalance",
                  [](TDtmNmRuvel* m) {
                      // No request date is set, so the date check is skipped and the subsidy is
                      // the first fault found.
                      m->QryNmRuvelVAL_SUBS->SetAsFloat(0.0);
                      m->QryNmRuvelSAL_ANTE->SetAsFloat(3000000.0);
                      m->QryNmRuvelSAL_NUEV->SetAsFloat(2500000.75);
                  },
                  kSubsidy}),
    [](const ::testing::TestParamInfo<PostCase>& info) { return std::string(info.param.name); });

TEST_F(PaymentsBeforePost, BalanceIsNotCheckedAgainWhenPosting)
{
    AddPayment({{"SAL_ANTE", 100.0}, {"SAL_NUEV", 500.0}});  // stored in breach of the change check
    OpenAsTheScreenDoes();
    dm->QryNmRuvel->Edit();
    // Neither balance field is touched, so their change check does not run, and Post lets the
    // stored 500 over 100 through.
    dm->QryNmRuvelVAL_CUOT->SetAsFloat(5.0);
    EXPECT_EQ(QString(), Run([&] { dm->QryNmRuvel->Post(); }));
    EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
}

// ---- the contract, a required key column

struct ContractCase {
    const char* name;
    QString contract;
};
void PrintTo(const ContractCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsContract : public PaymentsFixture, public ::testing::WithParamInterface<ContractCase> { };

// A contract of blanks only is no contract: the post is refused and nothing is stored.
TEST_P(PaymentsContract, EmptyOrBlankIsRefusedAtPost)
{
    AddPayment();
    OpenAsTheScreenDoes();
    const QStringList before = db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL"));
    dm->QryNmRuvel->Edit();
    // Assigning a blank contract raises no complaint by itself; the required check comes at Post.
    dm->QryNmRuvelNRO_CONT->SetAsString(GetParam().contract);
    // The message names the field by its display label, No. Contrato, so changing the label
    // changes this text.
    EXPECT_EQ(QStringLiteral("El campo 'No. Contrato' debe tener un valor"), Run([&] { dm->QryNmRuvel->Post(); }));
    EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
    EXPECT_EQ(before, db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL")));
}

// A tab counts as blank just as spaces do, so the check looks at whitespace and not only at an
// empty text.
INSTANTIATE_TEST_SUITE_P(Payments, PaymentsContract,
                         ::testing::Values(ContractCase {"Empty", QString()},
                                           ContractCase {"Blanks", QStringLiteral("   ")},
                                           ContractCase {"Tab", QStringLiteral("\t")}),
                         [](const ::testing::TestParamInfo<ContractCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
