// The payment year's spin edit, tied to ANO_PAGO by two handlers: leaving it while editing writes
// the year (any integer, also beyond the arrows' range), leaving it while browsing shows the
// record's year again; every data change shows the current record's year.

#include "ScreenFixture.h"

namespace {

class ScreenYear : public ScreenTest {
protected:
    // Types a year into EdtAno and leaves it with Tab, as a user does.
    void TypeYear(const QString& text)
    {
        Type(form->EdtAno, text);
        QTest::keyClick(form->EdtAno, Qt::Key_Tab);
    }
};

struct YearCase {
    const char* name;
    const char* typed;
    int stored;  // ANO_PAGO afterwards
    const char* shown;  // EdtAno afterwards
    const char* message;
};
void PrintTo(const YearCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenYearWhileEditing : public ScreenYear, public ::testing::WithParamInterface<YearCase> { };

TEST_P(ScreenYearWhileEditing, LeavingTheYearWritesItIntoTheRecord)
{
    const YearCase& c = GetParam();
    ASSERT_TRUE(form->VNvgdrFrm->BtnClick(nbEdit));
    ASSERT_EQ(2024, dm->QryNmRuvelANO_PAGO->AsInteger());

    TypeYear(QString::fromLatin1(c.typed));

    EXPECT_EQ(c.message[0] ? QStringList {QString::fromUtf8(c.message)} : QStringList(), shown);
    EXPECT_EQ(c.stored, dm->QryNmRuvelANO_PAGO->AsInteger());
    EXPECT_EQ(QString::fromLatin1(c.shown), form->EdtAno->Text());
    EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
    EXPECT_EQ(QStringLiteral("DBEFechaPago"), FocusName());
}

INSTANTIATE_TEST_SUITE_P(Screen, ScreenYearWhileEditing,
                         ::testing::Values(YearCase {"InRange", "2010", 2010, "2010", ""},
                                           YearCase {"BeyondTheArrowsRange", "3000", 3000, "3000", ""},
                                           YearCase {"BelowTheArrowsRange", "1800", 1800, "1800", ""},
                                           YearCase {"NotAnInteger", "20.5", 2024, "20.5",
                                                     "'20.5' no es un valor entero válido"},
                                           YearCase {"Empty", "", 2024, "", "'' no es un valor entero válido"}),
                         [](const ::testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenYear, TheYearOfANewRecordIsWrittenToo)
{
    Insert();
    EXPECT_EQ(QString(), form->EdtAno->Text());  // a new record has no year
    TypeYear(QStringLiteral("2025"));
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(2025, dm->QryNmRuvelANO_PAGO->AsInteger());
    EXPECT_EQ(QStringLiteral("2025"), form->DBEAnoPago->Text());
}

TEST_F(ScreenYear, WhileBrowsingLeavingShowsTheRecordsYearAgain)
{
    TypeYear(QStringLiteral("1999"));
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(QStringLiteral("2024"), form->EdtAno->Text());
    EXPECT_EQ(2024, dm->QryNmRuvelANO_PAGO->AsInteger());
    EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
    EXPECT_EQ((QStringList {"2024", "2024", "2024"}),
              Dump(QStringLiteral("SELECT ANO_PAGO FROM NM_RUVEL WHERE COD_EMPR = 1")));
}

TEST_F(ScreenYear, MovingShowsEachRecordsYear)
{
    ASSERT_EQ(QString(),
              Exec(QStringLiteral("UPDATE NM_RUVEL SET ANO_PAGO = 2023 WHERE COD_EMPR = 1 AND RMT_RUVE = 1")));
    form->VNvgdrFrm->BtnClick(nbRefresh);
    // The statement orders nothing: each backend gives the rows in its own order.
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QString::number(dm->QryNmRuvelANO_PAGO->AsInteger()), form->EdtAno->Text());
        seen << form->EdtAno->Text();
        form->VNvgdrFrm->BtnClick(nbNext);
    }
    seen.sort();
    EXPECT_EQ((QStringList {"2023", "2024", "2024"}), seen);
    form->VNvgdrFrm->BtnClick(nbPrior);
    EXPECT_EQ(QString::number(dm->QryNmRuvelANO_PAGO->AsInteger()), form->EdtAno->Text());
    // Moving to a record without a year: the new one.
    Insert();
    EXPECT_EQ(QString(), form->EdtAno->Text());
    EXPECT_EQ(QStringList(), shown);
}

// A company without records: nothing to show while browsing, so the year shows 0.
class ScreenYearNoRecords : public ScreenYear {
protected:
    void PrepareDatabase() override
    {
        ASSERT_EQ(QString(),
                  Exec(QStringLiteral("INSERT INTO GN_EMPRE (COD_EMPR, INI_EMPR, NOM_EMPR) VALUES "
                                      "(3, 'DEMOTRES', 'Compañía Demostración Tres')")));
    }
    bool DeferLoad() const override { return true; }
};

TEST_F(ScreenYearNoRecords, BrowsingWithoutARecordShowsZero)
{
    Load(QStringLiteral("3"));
    ASSERT_EQ(3, int(Application->Tag));
    ASSERT_TRUE(dm->QryNmRuvel->IsEmpty());
    EXPECT_EQ(QString(), form->EdtAno->Text());  // no record, no year
    TypeYear(QStringLiteral("2010"));
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(QStringLiteral("0"), form->EdtAno->Text());
}

}  // namespace
