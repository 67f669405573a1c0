// Closing the window, or unloading the module, while a record is being edited or inserted: the
// clerk is asked whether to grabar the changes, and the answer decides what reaches NM_RUVEL.

#include "ScreenFixture.h"

namespace {

// Changes a record through the screen, then closes the window or unloads the module, and checks
// which boxes came up, what the table holds and whether the window remains. A test loads its
// answers before closing, and the message hook records each box and takes the answers in turn. The
// stored installment starts at 950000 and the tests type 777777, so the figure in the table tells
// whether the change was saved.
const QString kPregunta = QStringLiteral("El registro tiene cambios sin grabar. ¿Desea grabarlos?");

struct Box {
    QString message;
    TMsgDlgButtons buttons;
};

class ScreenClose : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Set after the base SetUp so that this hook is the one in force. It keeps the buttons as
        // well as the message, because closing and unloading offer different ones.
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType, const TMsgDlgButtons& buttons) {
            boxes.append({message, buttons});
            shown << message;
            // With no answers left, a box gets mrOk, so a test need not supply one for every box.
            return answers.isEmpty() ? mrOk : answers.takeFirst();
        };
    }

    // The installment of the company's first record (RMT_RUVE 0) as stored.
    QString StoredInstallment() const
    {
        // Reads the table by query and not through the dataset, so a change still being edited
        // does not show. The cast gives a plain whole number to compare as text, and a missing row
        // gives an empty string.
        return Dump(
                   QStringLiteral("SELECT CAST(VAL_CUOT AS INTEGER) FROM NM_RUVEL WHERE COD_EMPR = 1 AND RMT_RUVE = 0"))
            .value(0);
    }
    int Rows() const { return int(Dump(QStringLiteral("SELECT RMT_RUVE FROM NM_RUVEL WHERE COD_EMPR = 1")).size()); }

    // A new record that the rules refuse to post (no subsidy calculated).
    void InsertUnpostable()
    {
        Insert();
        dm->QryNmRuvelRMT_SOUV->SetAsInteger(1);
        dm->QryNmRuvelCOD_EMPL->SetAsFloat(79123456);
        dm->QryNmRuvelNRO_CONT->SetAsString(QStringLiteral("C-0101"));
        // Goes through the edit control, and the value ends up in SAL_ANTE, which a test checks
        // after the refused post.
        Enter(form->DBEMonCredito, QStringLiteral("85000000"));
    }

    QList<Box> boxes;
    QList<TModalResult> answers;
};

struct CloseCase {
    const char* name;
    bool written;  // the typed text was written into the field (Enter) before closing
    TModalResult answer;
    const char* installment;  // VAL_CUOT in the table afterwards
    TDataSetState state;
    bool visible;  // the window is still shown
};
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenCloseAnswers : public ScreenClose, public ::testing::WithParamInterface<CloseCase> { };

TEST_P(ScreenCloseAnswers, TheAnswerDecidesWhatReachesTheTable)
{
    const CloseCase& c = GetParam();
    // Fixes the starting point: a later 950000 then means that the row was left untouched.
    ASSERT_EQ(QStringLiteral("950000"), StoredInstallment());
    if (c.written) Enter(form->DBEValCuota, QStringLiteral("777777"));
    else Type(form->DBEValCuota, QStringLiteral("777777"));
    ASSERT_EQ(dsEdit, dm->QryNmRuvel->State());
    answers = {c.answer};

    form->Close();

    // Exactly one question may come up; the check stops the test before boxes[0] is read from an
    // empty list.
    ASSERT_EQ(1, boxes.size()) << shown.join(u'\n').toStdString();
    EXPECT_EQ(kPregunta, boxes[0].message);
    EXPECT_EQ((TMsgDlgButtons {mbYes, mbNo, mbCancel}), boxes[0].buttons);
    EXPECT_EQ(QString::fromLatin1(c.installment), StoredInstallment());
    EXPECT_EQ(c.state, dm->QryNmRuvel->State());
    EXPECT_EQ(c.visible, form->isVisible());
    // After a cancel the clerk must still find the typed text in the control, whether or not it
    // had been written to the field.
    if (c.state == dsEdit) {
        EXPECT_EQ(QStringLiteral("777777"), form->DBEValCuota->Text());
    }
}

// Each answer runs once with the text entered and once with it only typed, and the outcome must be
// the same. Only a cancel keeps the window and the edit state.
INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenCloseAnswers,
    ::testing::Values(CloseCase {"SiGraba", true, mrYes, "777777", dsBrowse, false},
                      CloseCase {"SiGrabaLoTecleadoSinEnter", false, mrYes, "777777", dsBrowse, false},
                      CloseCase {"NoCancela", true, mrNo, "950000", dsBrowse, false},
                      CloseCase {"NoCancelaLoTecleadoSinEnter", false, mrNo, "950000", dsBrowse, false},
                      CloseCase {"CancelarSeQueda", true, mrCancel, "950000", dsEdit, true},
                      CloseCase {"CancelarSeQuedaConLoTecleado", false, mrCancel, "950000", dsEdit, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenClose, ARefusedPostKeepsTheWindowAndTheRecordForCorrection)
{
    InsertUnpostable();
    answers = {mrYes};
    form->Close();
    // The question comes first and the refusal second, which shows that the post was tried because
    // of the yes.
    EXPECT_EQ((QStringList {kPregunta, QStringLiteral("No ha calculado el valor del Subsidio")}), shown);
    EXPECT_EQ(dsInsert, dm->QryNmRuvel->State());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(85000000.0, dm->QryNmRuvelSAL_ANTE->AsFloat());
    // The table still has its 3 rows, so the new record was not stored and lives only in the
    // dataset.
    EXPECT_EQ(3, Rows());
}

TEST_F(ScreenClose, NoDropsATypedTextThatWouldNotConvertWithoutAWord)
{
    Enter(form->DBEValCuota, QStringLiteral("777777"));
    // A lone minus sign is no number, so writing it to the field would raise a conversion message.
    // Only the question may appear, since a no throws the text away.
    Type(form->DBEValCuota, QStringLiteral("-"));
    answers = {mrNo};
    form->Close();
    EXPECT_EQ(QStringList {kPregunta}, shown);
    EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QStringLiteral("950000"), StoredInstallment());
}

TEST_F(ScreenClose, BrowsingClosesWithoutAQuestion)
{
    form->Close();
    EXPECT_EQ(QStringList(), shown);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ScreenClose, AnUnloadAsksOnlyGrabarOrNotAndGrabaOnSi)
{
    Enter(form->DBEValCuota, QStringLiteral("777777"));
    answers = {mrYes};
    // The unload destroys the form and clears FrmNmRuvel, so from here on the test must not touch
    // the form.
    CNmRuvel::VNuUnLoadDll();
    EXPECT_EQ(nullptr, FrmNmRuvel);
    ASSERT_EQ(1, boxes.size());
    EXPECT_EQ(kPregunta, boxes[0].message);
    // There is no cancel button here, because the window goes whatever the answer is.
    EXPECT_EQ((TMsgDlgButtons {mbYes, mbNo}), boxes[0].buttons);
    EXPECT_EQ(QStringLiteral("777777"), StoredInstallment());
}

TEST_F(ScreenClose, AnUnloadAsksAgainAfterARefusedPostUntilTheClerkLetsTheRecordGo)
{
    InsertUnpostable();
    answers = {mrYes, mrNo};
    CNmRuvel::VNuUnLoadDll();
    EXPECT_EQ(nullptr, FrmNmRuvel);
    // The refused post brings the same question back, and the unload finishes only when the record
    // is let go, leaving the 3 stored rows.
    EXPECT_EQ((QStringList {kPregunta, QStringLiteral("No ha calculado el valor del Subsidio"), kPregunta}), shown);
    EXPECT_EQ(3, Rows());
}

TEST_F(ScreenClose, AnUnloadOfAWindowNotShownAsksNothingAndLetsTheRecordGo)
{
    Enter(form->DBEValCuota, QStringLiteral("777777"));
    // The change is already in the field, but with the window hidden it is dropped without a
    // question and the table keeps 950000.
    form->hide();
    CNmRuvel::VNuUnLoadDll();
    EXPECT_EQ(nullptr, FrmNmRuvel);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(QStringLiteral("950000"), StoredInstallment());
}

}  // namespace
