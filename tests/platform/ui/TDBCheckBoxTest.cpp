// The data check box: checked and unchecked values shown and written.

#include "UiTestSupport.h"

#include "platform/data/TField.h"
#include "platform/ui/TDBCheckBox.h"

#include <QTest>

namespace {

// Binds a check box to a one-character string field of an in-memory dataset and drives it with
// simulated mouse clicks. SetUp stores four records holding S, N, an empty string and a lowercase
// s, then goes back to the first, so a test starts on S. The results are read from the box, the
// field and the dataset's state, which together show whether a click opened an edit.
class DBCheckBox : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        cds.FieldDefs().Add(QStringLiteral("IND_CONT"), ftString, 1);
        cds.CreateDataSet();
        for (const char* value : {"S", "N", "", "s"}) {
            cds.Append();
            Field()->SetAsString(QString::fromLatin1(value));
            cds.Post();
        }
        cds.First();
        box = new TDBCheckBox(&window);
        box->SetCaption(QStringLiteral("Contingencia"));
        box->SetValueChecked(QStringLiteral("S"));
        box->SetValueUnchecked(QStringLiteral("N"));
        box->SetDataSource(&source);
        box->SetDataField(QStringLiteral("IND_CONT"));
        Activate(window);
    }

    TField* Field() const { return cds.FieldByName(QStringLiteral("IND_CONT")); }

    TClientDataSet cds;
    TDataSource source {&cds};
    QWidget window;
    TDBCheckBox* box = nullptr;
};

TEST_F(DBCheckBox, ShowsTheCheckedAndUncheckedValues)
{
    QList<bool> checked;
    for (cds.First(); !cds.Eof(); cds.Next()) checked << box->Checked();
    // Record 4 holds a lowercase s and still counts as checked against S, so the match ignores
    // case. The empty record 3 shows as unchecked.
    EXPECT_EQ((QList<bool> {true, false, false, true}), checked);
    EXPECT_EQ(QStringLiteral("Contingencia"), box->Caption());
}

TEST_F(DBCheckBox, AClickWritesTheOtherValue)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(dsEdit, cds.State());
    EXPECT_EQ(QStringLiteral("N"), Field()->AsString());
    EXPECT_FALSE(box->Checked());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(QStringLiteral("S"), Field()->AsString());
    EXPECT_TRUE(box->Checked());
}

TEST_F(DBCheckBox, AnEmptyValueBecomesCheckedWithTheCheckedValue)
{
    // Record numbers start at 1, so 3 is the empty record. It shows as unchecked, hence the click
    // writes S.
    cds.SetRecNo(3);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(QStringLiteral("S"), Field()->AsString());
}

TEST_F(DBCheckBox, AReadOnlyFieldDoesNotToggle)
{
    Field()->SetReadOnly(true);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // A refused toggle must not even open an edit.
    EXPECT_EQ(dsBrowse, cds.State());
    EXPECT_EQ(QStringLiteral("S"), Field()->AsString());
    EXPECT_TRUE(box->Checked());
}

}  // namespace
