// Working on a record through the screen: the navigator's insert gives the provisional number 0;
// a rule broken while a handler runs is shown with the record still being edited; and a payment
// entered, calculated and posted as a user does it reaches NM_RUVEL.

#include "ScreenFixture.h"

#include <QTimer>

namespace {

// Drives a record from insertion to the table and reads the outcome from three sides: the data
// module's fields and state, the controls' texts and focus, and the rows a query finds in
// NM_RUVEL. ChooseRequest has to follow Insert, since it writes the fields directly and needs a
// record being edited. A broken rule leaves its message in `shown` and the state at dsInsert; a
// successful post ends in dsBrowse.
class ScreenRecord : public ScreenTest {
protected:
    // What the request lookup writes into the record being edited.
    void ChooseRequest()
    {
        dm->QryNmRuvelRMT_SOUV->SetAsInteger(1);
        dm->QryNmRuvelCOD_EMPL->SetAsFloat(79123456);
        dm->QryNmRuvelNRO_CONT->SetAsString(QStringLiteral("C-0101"));
    }
};

struct NavigatorCase {
    const char* name;
    TNavigateBtn button;
    bool secondRecord;  // start on the company's second record
    int number;  // RMT_RUVE of the current record afterwards
};
void PrintTo(const NavigatorCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenNavigator : public ScreenRecord, public ::testing::WithParamInterface<NavigatorCase> { };

TEST_P(ScreenNavigator, OnlyInsertGivesTheRecordNumberZero)
{
    const NavigatorCase& c = GetParam();
    // Starting on record 1 keeps Insert's 0 apart from the first record, whose own number is 0.
    if (c.secondRecord) {
        ASSERT_TRUE(form->VNvgdrFrm->BtnClick(nbNext));
    }
    ASSERT_TRUE(form->VNvgdrFrm->BtnClick(c.button));
    EXPECT_EQ(QStringList(), shown);
    // The 0 has to be a value set on insertion, not a null read as a number.
    ASSERT_FALSE(dm->QryNmRuvelRMT_RUVE->IsNull());
    EXPECT_EQ(c.number, dm->QryNmRuvelRMT_RUVE->AsInteger());
}

// With the records in the order 0, 1, 2: from record 1, Edit and Refresh stay on 1 and Next gives
// 2; Last goes from 0 straight to 2.
INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenNavigator,
    ::testing::Values(NavigatorCase {"Insert", nbInsert, true, 0},
                      NavigatorCase {"EditKeepsTheNumber", nbEdit, true, 1}, NavigatorCase {"Next", nbNext, true, 2},
                      NavigatorCase {"Last", nbLast, false, 2}, NavigatorCase {"Refresh", nbRefresh, true, 1}),
    [](const ::testing::TestParamInfo<NavigatorCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenRecord, TheInsertKeyGivesTheNumberZeroToo)
{
    form->DBGFrm->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->DBGFrm, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(dsInsert, dm->QryNmRuvel->State());
    ASSERT_FALSE(dm->QryNmRuvelRMT_RUVE->IsNull());
    EXPECT_EQ(0, dm->QryNmRuvelRMT_RUVE->AsInteger());
}

TEST_F(ScreenRecord, TheHeaderShowsTheEmployeeOfTheRequestChosen)
{
    Insert();
    EXPECT_EQ(QString(), form->DBENomEmple->Text());
    ChooseRequest();
    EXPECT_EQ(QStringLiteral("RODRÍGUEZ PÉREZ CARLOS ANDRÉS"), dm->QryNmRuvelDtfNmbEmpleado->AsString());
    EXPECT_EQ(QStringLiteral("RODRÍGUEZ PÉREZ CARLOS ANDRÉS"), form->DBENomEmple->Text());
    // RMT_SOUV holds 1, yet the edit shows the text E201 in its place.
    EXPECT_EQ(QStringLiteral("E201"), form->DBERmtSouv->Text());
    EXPECT_EQ(QStringLiteral("79123456"), form->DBECodEmple->Text());
    EXPECT_EQ(QStringLiteral("C-0101"), form->DBENroContr->Text());
}

TEST_F(ScreenRecord, APostRefusedByTheRulesIsShownAndTheRecordStaysInInsertion)
{
    Insert();
    ChooseRequest();
    Enter(form->DBEMonCredito, QStringLiteral("85000000"));
    EXPECT_FALSE(form->VNvgdrFrm->BtnClick(nbPost));
    EXPECT_EQ(QStringList {"No ha calculado el valor del Subsidio"}, shown);
    EXPECT_EQ(dsInsert, dm->QryNmRuvel->State());
    EXPECT_EQ(85000000.0, dm->QryNmRuvelSAL_ANTE->AsFloat());
    EXPECT_EQ(QStringLiteral("C-0101"), dm->QryNmRuvelNRO_CONT->AsString());
    // Still the three demo records: nothing of the refused one has reached the table.
    EXPECT_EQ(3, Dump(QStringLiteral("SELECT * FROM NM_RUVEL WHERE COD_EMPR = 1")).size());
}

TEST_F(ScreenRecord, ABalanceRuleBrokenWhileTypingIsShownAndTheTextStaysForCorrection)
{
    Insert();
    Enter(form->DBEMonCredito, QStringLiteral("1000"));
    // 2000 is above the previous balance of 1000; the rule answers as the edit writes its text,
    // before any post is tried.
    Enter(form->DBEdtSaldoNuevo, QStringLiteral("2000"));
    EXPECT_EQ(QStringList {"El nuevo saldo no puede ser mayor al saldo anterior."}, shown);
    EXPECT_EQ(dsInsert, dm->QryNmRuvel->State());
    EXPECT_EQ(QStringLiteral("DBEdtSaldoNuevo"), FocusName());
}

TEST_F(ScreenRecord, APaymentEnteredCalculatedAndPostedReachesTheTable)
{
    Insert();
    ChooseRequest();
    form->DBCmbMesPago->setFocus(Qt::OtherFocusReason);
    // Two steps down from an empty month: ENERO, then FEBRERO, stored as MES_PAGO 2.
    QTest::keyClick(form->DBCmbMesPago, Qt::Key_Down);
    QTest::keyClick(form->DBCmbMesPago, Qt::Key_Down);
    ASSERT_EQ(QStringLiteral("FEBRERO"), form->DBCmbMesPago->currentText());
    Type(form->EdtAno, QStringLiteral("2024"));
    // The year is written into the record when its edit is left, so it takes Tab where the data
    // edits take Enter.
    Tab();
    Enter(form->DBEFechaPago, QStringLiteral("28/02/2024"));
    Enter(form->DBEMonCredito, QStringLiteral("85000000"));
    Enter(form->DBEValCuota, QStringLiteral("950000"));
    Enter(form->DBEdtInteresesPagadosBanco, QStringLiteral("800000"));
    // 85,000,000 - 950,000 = 84,050,000, so the new balance stays below the previous one and no
    // rule speaks up.
    Enter(form->DBEdtSaldoNuevo, QStringLiteral("84050000"));
    ASSERT_EQ(QStringList(), shown);

    form->BitBtnCalcular->Click();
    ASSERT_EQ(QStringList(), shown);
    EXPECT_EQ(QStringLiteral("DBEValCuota"), FocusName());
    // The company's rate of 4.5 % is not typed here. The monthly rate is 1.045^(1/12) - 1, about
    // 0.00367481; on 85,000,000 the share is 312,358.80, and the subsidy (800,000 - 312,358.80) /
    // 2 = 243,820.60.
    const double share = dm->QryNmRuvelINT_ETVD->AsFloat();
    const double subsidy = dm->QryNmRuvelVAL_SUBS->AsFloat();
    EXPECT_EQ(QStringLiteral("312358.799037132"), Fixed9(share));
    EXPECT_EQ(QStringLiteral("243820.600481434"), Fixed9(subsidy));

    ASSERT_TRUE(form->VNvgdrFrm->BtnClick(nbPost)) << shown.join(u'\n').toStdString();
    EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
    const QStringList rows = Dump(QStringLiteral(
        "SELECT COD_EMPR, CAST(COD_EMPL AS INTEGER), NRO_CONT, RMT_SOUV, MES_PAGO, ANO_PAGO, CAST(VAL_CUOT AS INTEGER), "
        "TAS_EMPR, FEC_PAGO, RMT_RUVE, EST_SOLI, CAST(INT_PAGA AS INTEGER), CAST(SAL_NUEV AS INTEGER), "
        "CAST(SAL_ANTE AS INTEGER), ACT_USUA, ACT_ESTA FROM NM_RUVEL WHERE COD_EMPR = 1 AND MES_PAGO = 2"));
    // The provisional 0 has become 3, the number after the demo's 0, 1 and 2; the rate 4.5, the
    // states P and A and the user were filled in without being typed.
    EXPECT_EQ(QStringList {QStringLiteral("1|79123456|C-0101|1|2|2024|950000|4.5|2024-02-28 00:00:00.000|3|P|800000|"
                                          "84050000|85000000|%1|A")
                               .arg(user)},
              rows);
    // The two calculated values are stored as calculated, unrounded.
    const QStringList stored = Dump(
        QStringLiteral("SELECT INT_ETVD, VAL_SUBS FROM NM_RUVEL WHERE COD_EMPR = 1 AND MES_PAGO = 2"));
    ASSERT_EQ(1, stored.size());
    // Compared as doubles with no tolerance, which a value rounded on its way to the table would
    // fail.
    EXPECT_EQ(share, stored[0].section(u'|', 0, 0).toDouble());
    EXPECT_EQ(subsidy, stored[0].section(u'|', 1, 1).toDouble());
    EXPECT_EQ(QStringLiteral("2024"), form->EdtAno->Text());
    EXPECT_EQ(4, form->DBGFrm->Model()->rowCount());
}

TEST_F(ScreenRecord, AfterTheCalendarTheMoneyEditHasTheFocusAgainAndIsFormattedOnceLeft)
{
    Application->OnShowModal = nullptr;  // the real calendar, a window of its own
    form->DBEMonCredito->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QStringLiteral("85000000"), form->DBEMonCredito->Text());
    // Queued before the click, because Click returns only once the calendar is closed: the timer
    // fires inside the modal loop and ends it with mrOk.
    QTimer::singleShot(0, [] {
        if (auto* calendar = dynamic_cast<TForm*>(QApplication::activeModalWidget())) calendar->SetModalResult(mrOk);
    });
    ASSERT_TRUE(form->VsFecPago->Click());
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("DBEMonCredito"), FocusName());
    form->DBGFrm->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QStringLiteral("$ 85,000,000.00"), form->DBEMonCredito->Text());
    ASSERT_TRUE(form->VNvgdrFrm->BtnClick(nbPost)) << shown.join(u'\n').toStdString();
    ASSERT_TRUE(form->VNvgdrFrm->BtnClick(nbNext));
    EXPECT_EQ(QStringLiteral("$ 120,000,000.00"), form->DBEMonCredito->Text());
    EXPECT_EQ(QStringList(), shown);
}

}  // namespace
