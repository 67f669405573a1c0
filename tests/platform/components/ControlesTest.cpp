// The date button, the code combos and the record grid's colours, on a local client dataset.

#include "ComponentsFixture.h"

#include "platform/components/TDBCmbCodigoBox.h"
#include "platform/components/TVelkorDBgrid.h"
#include "platform/components/TVsCmbCodigo.h"
#include "platform/components/TVsFecha.h"
#include "platform/components/TVsFechaDialogo.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/ui/TDBGridModel.h"
#include "support/FixedClock.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Parallel to Codes1To12: the item at index i has the code i + 1, so code 3 belongs to index 2,
// MARZO. Reordering one list without the other breaks the combo tests.
const QStringList kMeses = {QStringLiteral("ENERO"),   QStringLiteral("FEBRERO"),   QStringLiteral("MARZO"),
                            QStringLiteral("ABRIL"),   QStringLiteral("MAYO"),      QStringLiteral("JUNIO"),
                            QStringLiteral("JULIO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SEPTIEMBRE"),
                            QStringLiteral("OCTUBRE"), QStringLiteral("NOVIEMBRE"), QStringLiteral("DICIEMBRE")};

QStringList Codes1To12()
{
    QStringList codes;
    for (int i = 1; i <= 12; ++i) codes << QString::number(i);
    return codes;
}

// Adds to the shared fixture a local dataset of two rows, the first with a date and the second
// without, and the data source that the controls bind to. Each test starts on the first row.
class Controles : public ComponentsTest {
protected:
    void SetUp() override
    {
        // The base must run first: it sets the date and number formats and installs the handlers
        // that answer message boxes and modal forms.
        ComponentsTest::SetUp();
        // The field definitions must be in place before CreateDataSet, which builds the dataset
        // from them.
        pagos.FieldDefs().Add(QStringLiteral("MES_PAGO"), ftSmallint);
        pagos.FieldDefs().Add(QStringLiteral("FEC_PAGO"), ftDateTime);
        pagos.CreateDataSet();
        AddRow(3, TDateTime::EncodeDate(2024, 1, 31));
        AddRow(12, 0);
        pagos.First();
        pagos.FieldByName(QStringLiteral("FEC_PAGO"))->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        source.SetDataSet(&pagos);
    }

    void AddRow(int mes, TDateTime fecha)
    {
        pagos.Append();
        pagos.FieldByName(QStringLiteral("MES_PAGO"))->SetAsInteger(mes);
        // A date of 0 means "none" here: the field is left unassigned and stays null, which the
        // empty-date test depends on.
        if (fecha != 0) pagos.FieldByName(QStringLiteral("FEC_PAGO"))->SetAsDateTime(fecha);
        pagos.Post();
    }

    TField* Field(const char* name) { return pagos.FieldByName(QString::fromLatin1(name)); }

    // Declared before `source`, which points to it, so that the source is destroyed first. The
    // controls are locals of the tests and are gone before either.
    TClientDataSet pagos;
    TDataSource source;
};

// ---------------------------------------------------------------- TVsFecha

TEST_F(Controles, DateButtonOpensOnTheFieldsDateAndWritesTheChosenOne)
{
    TVsFecha fecha;
    fecha.SetDataSource(&source);
    fecha.SetDatField(QStringLiteral("FEC_PAGO"));
    ASSERT_TRUE(fecha.isEnabled());
    QDate opened;
    // Runs in place of the real modal loop and plays the user. The cast to a reference throws if
    // the button opens any other kind of form.
    modal = [&](TForm& form) {
        auto& calendar = dynamic_cast<TVsFechaDialogo&>(form);
        // Read before SetFecha replaces it, as this is the date the button gave the dialog.
        opened = calendar.Fecha();
        calendar.SetFecha(QDate(2024, 5, 17));
        return mrOk;
    };
    EXPECT_TRUE(fecha.Click());
    EXPECT_EQ(QDate(2024, 1, 31), opened);
    // The chosen date is written to the field, but the record is left in edit; posting it is not
    // the button's task.
    EXPECT_EQ(dsEdit, pagos.State());
    EXPECT_EQ(QStringLiteral("17/05/2024"), Field("FEC_PAGO")->DisplayText());
    EXPECT_EQ(double(TDateTime::EncodeDate(2024, 5, 17)), double(Field("FEC_PAGO")->AsDateTime()));
}

TEST_F(Controles, DateButtonStartsOnTodayForAnEmptyDateAndCancelChangesNothing)
{
    // Moves to the second row, the one whose date is null.
    pagos.Last();
    TVsFecha fecha;
    fecha.SetDataSource(&source);
    fecha.SetDatField(QStringLiteral("FEC_PAGO"));
    // One minute before midnight, so a start date rounded to the nearest day would show up as 1
    // March.
    const FixedClock clock(2027, 2, 28, 23, 59);
    QDate opened;
    modal = [&](TForm& form) {
        opened = dynamic_cast<TVsFechaDialogo&>(form).Fecha();
        // Picks another date before cancelling, so the test proves that a cancelled choice is
        // dropped and not merely that nothing was chosen.
        dynamic_cast<TVsFechaDialogo&>(form).SetFecha(QDate(2030, 1, 1));
        return mrCancel;
    };
    EXPECT_TRUE(fecha.Click());
    EXPECT_EQ(QDate(2027, 2, 28), opened);
    EXPECT_EQ(dsBrowse, pagos.State());
    EXPECT_TRUE(Field("FEC_PAGO")->IsNull());
}

TEST_F(Controles, TheDateDialogsTodayButtonGoesToTheClocksDay)
{
    const FixedClock clock(2027, 2, 28, 8, 0);
    TVsFechaDialogo dialogo;
    dialogo.SetFecha(QDate(2030, 1, 1));
    QPushButton* hoy = nullptr;
    // The text is matched with its ampersand, which Qt keeps in text() as the mnemonic mark.
    for (QPushButton* b : dialogo.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Hoy")) hoy = b;
    ASSERT_NE(nullptr, hoy);
    hoy->click();
    EXPECT_EQ(QDate(2027, 2, 28), dialogo.Fecha());
}

TEST_F(Controles, DateButtonIsDisabledWithoutAWritableField)
{
    TVsFecha fecha;
    fecha.SetDataSource(&source);
    fecha.SetDatField(QStringLiteral("NO_EXISTE"));
    EXPECT_FALSE(fecha.isEnabled());
    // Click on the disabled button still returns true, and no dialog opens. False is what it
    // returns when the edit is refused, as DateButtonShowsARefusedEdit checks.
    EXPECT_TRUE(fecha.Click());
    EXPECT_EQ(0, modals);
    fecha.SetDatField(QStringLiteral("FEC_PAGO"));
    EXPECT_TRUE(fecha.isEnabled());
    // Nothing is called on the button itself: it has to learn of the closing through its data
    // source.
    pagos.Close();
    EXPECT_FALSE(fecha.isEnabled());
}

TEST_F(Controles, DateButtonShowsARefusedEdit)
{
    // Stands for a record that cannot be edited. The exception must not leave Click; its message
    // ends up in `shown` through the fixture's message box handler.
    pagos.BeforeEdit = [](TDataSet*) { throw EDatabaseError(QStringLiteral("Registro bloqueado")); };
    TVsFecha fecha;
    fecha.SetDataSource(&source);
    fecha.SetDatField(QStringLiteral("FEC_PAGO"));
    modal = [](TForm&) { return mrOk; };
    EXPECT_FALSE(fecha.Click());
    EXPECT_EQ(QStringList {QStringLiteral("Registro bloqueado")}, shown);
    EXPECT_EQ(dsBrowse, pagos.State());
    EXPECT_EQ(QStringLiteral("31/01/2024"), Field("FEC_PAGO")->DisplayText());
}

TEST_F(Controles, CalendarAcceptsWithEnterAndCancelsWithEscape)
{
    // The handler set in SetUp would answer at once with mrCancel, and no key would ever reach the
    // dialog.
    Application->OnShowModal = nullptr;  // the real modal loop
    TVsFechaDialogo calendar;
    calendar.SetFecha(QDate(2024, 2, 10));
    // ShowModal blocks until the dialog closes, so the key press is queued beforehand and
    // delivered once the modal loop processes events.
    QMetaObject::invokeMethod(
        &calendar,
        [&] {
            // The key goes to the child that holds the focus inside the calendar, as real typing
            // would, or to the calendar itself when none does.
            QTest::keyClick(calendar.Calendario->focusWidget() ? calendar.Calendario->focusWidget()
                                                               : calendar.Calendario,
                            Qt::Key_Return);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(mrOk, calendar.ShowModal());
    EXPECT_EQ(QDate(2024, 2, 10), calendar.Fecha());
    // The same dialog is shown a second time, so the earlier mrOk must not survive into this
    // result.
    QMetaObject::invokeMethod(
        &calendar, [&] { QTest::keyClick(&calendar, Qt::Key_Escape); }, Qt::QueuedConnection);
    EXPECT_EQ(mrCancel, calendar.ShowModal());
}

// ---------------------------------------------------------------- TDBCmbCodigoBox

struct ShownCase {
    const char* name;
    // As 0 is taken for null, these cases cannot express a stored code 0.
    int mes;  // 0: null
    int index;
    const char* text;
    friend void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }
};

// Controles already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CodigoBoxShown : public Controles, public ::testing::WithParamInterface<ShownCase> { };

TEST_P(CodigoBoxShown, ShowsTheItemOfTheStoredCode)
{
    const ShownCase& c = GetParam();
    pagos.Edit();
    if (c.mes) Field("MES_PAGO")->SetAsInteger(c.mes);
    else Field("MES_PAGO")->Clear();
    // Posted before the combo exists, so the test sees what the combo shows on binding to a stored
    // value, not how it follows an edit.
    pagos.Post();
    TDBCmbCodigoBox combo;
    combo.SetItems(kMeses);
    combo.SetCodigos(Codes1To12());
    combo.SetDataSource(&source);
    combo.SetDataField(QStringLiteral("MES_PAGO"));
    EXPECT_EQ(c.index, combo.currentIndex());
    EXPECT_EQ(QString::fromUtf8(c.text), combo.currentText());
}

// Code 13 is not in the list and null has no code, so both must give index -1 and an empty text,
// not the nearest or the first item.
INSTANTIATE_TEST_SUITE_P(Values, CodigoBoxShown,
                         ::testing::Values(ShownCase {"march", 3, 2, "MARZO"},
                                           ShownCase {"december", 12, 11, "DICIEMBRE"},
                                           ShownCase {"unknown_code", 13, -1, ""}, ShownCase {"null", 0, -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controles, CodigoBoxStoresTheCodeOfTheChosenItemAndFollowsTheRecord)
{
    TDBCmbCodigoBox combo;
    combo.SetItems(kMeses);
    combo.SetCodigos(Codes1To12());
    combo.SetDataSource(&source);
    combo.SetDataField(QStringLiteral("MES_PAGO"));
    ASSERT_EQ(QStringLiteral("MARZO"), combo.currentText());
    // One step down from index 2 reaches index 3, whose code "4" is stored in the field as the
    // integer 4.
    QTest::keyClick(&combo, Qt::Key_Down);  // as the user picks the next month
    EXPECT_EQ(dsEdit, pagos.State());
    EXPECT_EQ(4, Field("MES_PAGO")->AsInteger());
    EXPECT_EQ(QStringLiteral("ABRIL"), combo.currentText());
    EXPECT_EQ(QStringLiteral("4"), combo.Codigo());
    // Posts the edit before moving on; the next row holds 12, so the combo must change to the item
    // at index 11.
    pagos.Post();
    pagos.Next();
    EXPECT_EQ(QStringLiteral("DICIEMBRE"), combo.currentText());
}

TEST_F(Controles, ReadOnlyCodigoBoxWritesNothing)
{
    TDBCmbCodigoBox combo;
    combo.SetItems(kMeses);
    combo.SetCodigos(Codes1To12());
    combo.SetDataSource(&source);
    combo.SetDataField(QStringLiteral("MES_PAGO"));
    // Set after binding, so the combo has to disable itself while already showing a field.
    combo.SetReadOnly(true);
    EXPECT_FALSE(combo.isEnabled());
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(dsBrowse, pagos.State());
    EXPECT_EQ(3, Field("MES_PAGO")->AsInteger());
}

TEST_F(Controles, CodigoBoxShowsARefusedEditAndTheFieldAgain)
{
    pagos.BeforeEdit = [](TDataSet*) { throw EDatabaseError(QStringLiteral("Registro bloqueado")); };
    TDBCmbCodigoBox combo;
    combo.SetItems(kMeses);
    combo.SetCodigos(Codes1To12());
    combo.SetDataSource(&source);
    combo.SetDataField(QStringLiteral("MES_PAGO"));
    // The key would select ABRIL, but the edit that has to come with it is refused. The combo must
    // return to the field's value, or it would show a month that the record does not hold.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(QStringList {QStringLiteral("Registro bloqueado")}, shown);
    EXPECT_EQ(QStringLiteral("MARZO"), combo.currentText());
    EXPECT_EQ(3, Field("MES_PAGO")->AsInteger());
}

// ---------------------------------------------------------------- TVsCmbCodigo

TEST_F(Controles, CodeComboGivesTheCodeAtTheSelectedIndex)
{
    TVsCmbCodigo combo;
    combo.SetItems({QStringLiteral("Registro"), QStringLiteral("Código Empleado"), QStringLiteral("Nro. Contrato")});
    // Codigos() gives access to the combo's own list, so the codes are appended in place. There
    // are two codes for three items, which leaves index 2 without one.
    combo.Codigos() << QStringLiteral("RMT_SOUV") << QStringLiteral("COD_EMPL");
    combo.SetItemIndex(1);
    EXPECT_EQ(QStringLiteral("COD_EMPL"), combo.Codigo());
    combo.SetItemIndex(2);
    EXPECT_EQ(QString(), combo.Codigo());  // no code for that line
    // An index past the last item selects nothing, so the result is -1 and not the previous 2.
    combo.SetItemIndex(7);
    EXPECT_EQ(-1, combo.ItemIndex());
    EXPECT_EQ(QString(), combo.Codigo());
    EXPECT_EQ(1, combo.IndexOfCodigo(QStringLiteral("COD_EMPL")));
    combo.ClearItems();
    EXPECT_EQ(QStringList(), combo.Items());
}

TEST_F(Controles, CodeComboClickRunsThroughTheDispatcher)
{
    TVsCmbCodigo combo;
    combo.SetItems({QStringLiteral("A"), QStringLiteral("B")});
    combo.SetCodigos({QStringLiteral("1"), QStringLiteral("2")});
    combo.SetItemIndex(0);
    QStringList codes;
    // The code is recorded before the throw, which shows that the new item is already selected
    // when the handler runs. The exception must end as a message box, since Qt does not support
    // exceptions passing through its event handling.
    combo.OnClick = [&](TObject* sender) {
        EXPECT_EQ(static_cast<TObject*>(&combo), sender);
        codes << combo.Codigo();
        throw Exception(QStringLiteral("Elección rechazada"));
    };
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(QStringList {QStringLiteral("2")}, codes);
    EXPECT_EQ(QStringList {QStringLiteral("Elección rechazada")}, shown);
}

// ---------------------------------------------------------------- TVelkorDBgrid

TEST_F(Controles, GridPaintsItsRowAndFocusColours)
{
    TVelkorDBgrid grid;
    grid.SetDataSource(&source);
    grid.SetColorFilaA(QColor(Qt::white));
    grid.SetColorFilaB(QColor(255, 255, 225));
    grid.SetColorFoco(QColor(0, 0, 128));
    const QAbstractItemModel* m = grid.model();
    // The model supplies the row colours, A for row 0 and B for row 1, so the fixture's two rows
    // cover both. The focus colour is looked up in the grid's palette, as the active highlight.
    EXPECT_EQ(QColor(Qt::white), m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>());
    EXPECT_EQ(QColor(255, 255, 225), m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>());
    EXPECT_EQ(QColor(0, 0, 128), grid.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(QColor(255, 255, 225), grid.ColorFilaB());
}

}  // namespace
