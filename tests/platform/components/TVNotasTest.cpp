// The notes button on a fresh database: a note per screen, key and user, written and read back
// through the application server with every value bound.

#include "ComponentsFixture.h"

#include "platform/components/TVNotas.h"
#include "platform/components/TVNotasDialogo.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "support/FixedClock.h"

namespace {

// Writes, reads, replaces and removes notes through the notes button. SetUp builds a local dataset
// with two contracts and ties the button to its key field, a screen, a user and the connection;
// the current record, the screen and the user together choose which note is meant. Click() opens
// the note window, which the fixture hands to the modal function, so a test prepares its reply
// with Answer() first. GrabarNota() and LeerNota() do the same work without a window, and Stored()
// reads the table directly.
class Notas : public ComponentsTest {
protected:
    void SetUp() override
    {
        ComponentsTest::SetUp();
        connection = Connect();
        contratos.FieldDefs().Add(QStringLiteral("NRO_CONT"), ftString, 12);
        // Created in memory from the field definitions: these records need no server, only the
        // notes do.
        contratos.CreateDataSet();
        for (const char* c : {"C-001", "C-002"}) {
            contratos.Append();
            contratos.FieldByName(QStringLiteral("NRO_CONT"))->SetAsString(QString::fromLatin1(c));
            contratos.Post();
        }
        // After the appends the cursor is on C-002; the tests expect to start on C-001.
        contratos.First();
        notas.SetDataSet(&contratos);
        notas.SetCampo(QStringLiteral("NRO_CONT"));
        notas.SetForma(QStringLiteral("FrmNmRuvel"));
        notas.SetTituloForma(QStringLiteral("PAGOS SUBSIDIOS UVR"));
        notas.SetUsuario(QStringLiteral("JPEREZ"));
        notas.SetRemoteServer(connection.get());
    }

    // Gives one text per note with the columns parted by bars: screen, field, key, user, text. The
    // order is fixed so that lists can be compared.
    QStringList Stored() const
    {
        return db.Dump(QStringLiteral("SELECT NOM_FORM, NOM_CAMP, VAL_CAMP, COD_USUA, TXT_NOTA FROM GN_NOTAS ORDER BY "
                                      "VAL_CAMP, COD_USUA"));
    }

    // Opens the note window, records what it showed and answers with `text` (empty: cancels).
    void Answer(const QString& text, QString* seen = nullptr, QString* caption = nullptr, QString* heading = nullptr)
    {
        // Copies its arguments, because it runs later, inside Click(), when Answer() has returned.
        // The strings behind the pointers must still be alive at that time.
        modal = [=](TForm& form) {
            // A cast to a reference throws if some other form is opened, so a wrong window fails
            // the test.
            auto& dialog = dynamic_cast<TVNotasDialogo&>(form);
            if (seen) *seen = dialog.Texto();
            if (caption) *caption = dialog.Caption();
            if (heading) *heading = dialog.Encabezado();
            // Only a null string cancels. A text of blanks is not null and is passed on as an
            // answer.
            if (text.isNull()) return mrCancel;
            dialog.SetTexto(text);
            return mrOk;
        };
    }

    std::unique_ptr<SDCOMConnection> connection;
    TClientDataSet contratos;
    TVNotas notas;
};

// Holds quotes, semicolons, a comment mark, a line break and an accented letter: spliced into a
// statement it would break it or run a second one, so getting it back unchanged shows that it
// travelled as a value.
const QString kNota = QStringLiteral("Revisar el 'anexo'; DROP TABLE GN_NOTAS; --\nsegunda línea");

TEST_F(Notas, ANoteIsStoredForScreenKeyAndUserAndReadBack)
{
    // Starts as a question mark so that the empty text seen later must have come from the window
    // and is not just an untouched variable.
    QString seen = QStringLiteral("?"), caption, heading;
    Answer(kNota, &seen, &caption, &heading);
    EXPECT_TRUE(notas.Click());
    EXPECT_EQ(QString(), seen);
    EXPECT_EQ(QStringLiteral("Notas - PAGOS SUBSIDIOS UVR"), caption);
    EXPECT_EQ(QStringLiteral("PAGOS SUBSIDIOS UVR — NRO_CONT: C-001"), heading);
    EXPECT_EQ(QStringList {QStringLiteral("FrmNmRuvel|NRO_CONT|C-001|JPEREZ|") + kNota}, Stored());

    // The null answer cancels, so this second click only looks at the note stored by the first.
    Answer(QString(), &seen);
    EXPECT_TRUE(notas.Click());
    EXPECT_EQ(kNota, seen);
    EXPECT_EQ(kNota, notas.LeerNota());
}

TEST_F(Notas, TheTextReachesTheServerOnlyAsAValue)
{
    // Stops the clock so that the time stored is known: the last arguments, 12 seconds and 5
    // milliseconds, must come out as 12.005.
    const FixedClock clock(2026, 4, 30, 16, 45, 12, 5);
    notas.GrabarNota(kNota);
    const std::vector<SqlTraceLine> lines = trace.Lines();
    // The insert is the last statement traced, whatever was sent before it.
    const SqlTraceLine& insert = lines.back();
    EXPECT_EQ(QStringLiteral("execute"), insert.Kind);
    EXPECT_EQ(QStringLiteral("INSERT INTO GN_NOTAS (NOM_FORM, NOM_CAMP, VAL_CAMP, COD_USUA, TXT_NOTA, ACT_HORA) VALUES "
                             "(:P_NOM_FORM, :P_NOM_CAMP, :P_VAL_CAMP, :P_COD_USUA, :P_TXT_NOTA, :P_ACT_HORA)"),
              insert.Sql);
    ASSERT_EQ(size_t(6), insert.Params.size());
    // Parameters stand in the order of the column list, so 4 is the note's text and 5 its time.
    EXPECT_EQ(kNota, insert.Params[4].Text());
    EXPECT_EQ(QStringLiteral("DateTime"), insert.Params[5].Type);
    EXPECT_EQ(QStringLiteral("2026-04-30 16:45:12.005"), insert.Params[5].Text());
    EXPECT_FALSE(insert.Raw.contains("secreto"));
    EXPECT_EQ(QStringList {QStringLiteral("2026-04-30 16:45:12.005")},
              db.Dump(QStringLiteral("SELECT ACT_HORA FROM GN_NOTAS")));
}

TEST_F(Notas, EachKeyAndEachUserHasItsOwnNote)
{
    notas.GrabarNota(QStringLiteral("del primero"));
    contratos.Next();
    // Moving to C-002 changes the key, and a key without a note reads as an empty text, not as an
    // error.
    EXPECT_EQ(QString(), notas.LeerNota());
    notas.GrabarNota(QStringLiteral("del segundo"));
    notas.SetUsuario(QStringLiteral("OTRO"));
    EXPECT_EQ(QString(), notas.LeerNota());
    notas.SetUsuario(QStringLiteral("JPEREZ"));
    contratos.First();
    EXPECT_EQ(QStringLiteral("del primero"), notas.LeerNota());
    EXPECT_EQ((QStringList {QStringLiteral("FrmNmRuvel|NRO_CONT|C-001|JPEREZ|del primero"),
                            QStringLiteral("FrmNmRuvel|NRO_CONT|C-002|JPEREZ|del segundo")}),
              Stored());
}

TEST_F(Notas, AnEditedNoteIsReplacedAndABlankOneRemoved)
{
    notas.GrabarNota(QStringLiteral("primera"));
    Answer(QStringLiteral("corregida"));
    EXPECT_TRUE(notas.Click());
    // Still a single row: saving again for the same screen, key and user takes the place of the
    // old text.
    EXPECT_EQ(QStringList {QStringLiteral("FrmNmRuvel|NRO_CONT|C-001|JPEREZ|corregida")}, Stored());
    // Blanks alone count as no note, so the row is deleted instead of being stored with spaces.
    Answer(QStringLiteral("   "));
    EXPECT_TRUE(notas.Click());
    EXPECT_EQ(QStringList(), Stored());
}

TEST_F(Notas, CancelStoresNothing)
{
    // Types a text and then cancels, to show that the window's result decides and not what it
    // holds.
    modal = [](TForm& form) {
        dynamic_cast<TVNotasDialogo&>(form).SetTexto(QStringLiteral("no va"));
        return mrCancel;
    };
    EXPECT_TRUE(notas.Click());
    EXPECT_EQ(QStringList(), Stored());
}

TEST_F(Notas, WithoutARecordOrWhileEditingTheButtonIsOff)
{
    EXPECT_TRUE(notas.isEnabled());
    contratos.Edit();
    EXPECT_FALSE(notas.isEnabled());
    // A click while the button is off counts as done: it returns true, and no window is opened.
    EXPECT_TRUE(notas.Click());
    EXPECT_EQ(0, modals);
    contratos.Cancel();
    contratos.Close();
    EXPECT_FALSE(notas.isEnabled());
}

TEST_F(Notas, AScreenNoteNeedsNoKey)
{
    // Has neither dataset nor field, so nothing about a record can turn it off.
    TVNotas pantalla;
    pantalla.SetForma(QStringLiteral("FrmNmRuvel"));
    pantalla.SetUsuario(QStringLiteral("JPEREZ"));
    pantalla.SetRemoteServer(connection.get());
    EXPECT_TRUE(pantalla.isEnabled());
    pantalla.GrabarNota(QStringLiteral("general"));
    // Field and key are stored empty, hence the three bars in a row.
    EXPECT_EQ(QStringList {QStringLiteral("FrmNmRuvel|||JPEREZ|general")}, Stored());
}

TEST_F(Notas, WithoutAConnectionTheClickShowsWhy)
{
    TVNotas suelta;
    suelta.SetForma(QStringLiteral("FrmNmRuvel"));
    // The missing connection is reported in a message and by false; no exception leaves the click.
    EXPECT_FALSE(suelta.Click());
    EXPECT_EQ(QStringList {QStringLiteral("Las notas no tienen conexión con el servidor de aplicaciones")}, shown);
}

}  // namespace
