// The lookup combo: its list from a second data source, the text of the record's key, and the
// key of the chosen item written into the field.

#include "UiTestSupport.h"

#include "platform/data/TField.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/TDBLookupComboBox.h"

#include <QTest>

namespace {

// Links two in-memory datasets through a combo box: estados supplies the list, and the current
// record of pagos holds the key of the item shown. When pagos moves, its EST_SOLI is looked up
// among the COD_ESTA keys and the matching NOM_ESTA becomes the text; choosing an item goes the
// other way and writes its key into EST_SOLI. SetUp fills both datasets, binds the combo and gives
// it the focus, so a test starts on the key P and can press keys at once.
class DBLookupComboBox : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        estados.FieldDefs().Add(QStringLiteral("COD_ESTA"), ftString, 1);
        estados.FieldDefs().Add(QStringLiteral("NOM_ESTA"), ftString, 20);
        estados.CreateDataSet();
        AddEstado(QStringLiteral("P"), QStringLiteral("PENDIENTE"));
        AddEstado(QStringLiteral("A"), QStringLiteral("APROBADO"));
        AddEstado(QStringLiteral("N"), QStringLiteral("NEGADO"));

        pagos.FieldDefs().Add(QStringLiteral("RMT_SOUV"), ftInteger);
        pagos.FieldDefs().Add(QStringLiteral("EST_SOLI"), ftString, 1);
        pagos.CreateDataSet();
        // The third record has an empty key that matches no item of the list.
        for (const char* estado : {"P", "A", ""}) {
            pagos.Append();
            pagos.FieldByName(QStringLiteral("EST_SOLI"))->SetAsString(QString::fromLatin1(estado));
            pagos.Post();
        }
        pagos.First();

        combo = new TDBLookupComboBox(&window);
        combo->SetListSource(&estadosSource);
        combo->SetKeyField(QStringLiteral("COD_ESTA"));
        combo->SetListField(QStringLiteral("NOM_ESTA"));
        combo->SetDataSource(&pagosSource);
        combo->SetDataField(QStringLiteral("EST_SOLI"));
        Activate(window);
        combo->setFocus(Qt::TabFocusReason);
    }

    void AddEstado(const QString& codigo, const QString& nombre)
    {
        estados.Append();
        estados.FieldByName(QStringLiteral("COD_ESTA"))->SetAsString(codigo);
        estados.FieldByName(QStringLiteral("NOM_ESTA"))->SetAsString(nombre);
        estados.Post();
    }

    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }

    QString Estado() const { return pagos.FieldByName(QStringLiteral("EST_SOLI"))->AsString(); }

    TClientDataSet estados;
    TDataSource estadosSource {&estados};
    TClientDataSet pagos;
    TDataSource pagosSource {&pagos};
    // Declared after both data sources, so the window and the combo it owns are destroyed before
    // the sources the combo uses.
    QWidget window;
    TDBLookupComboBox* combo = nullptr;
};

TEST_F(DBLookupComboBox, ListsTheListFieldAndShowsTheRecordsKey)
{
    // The items keep the order in which the records were added; they are not sorted by name.
    EXPECT_EQ((QStringList {"PENDIENTE", "APROBADO", "NEGADO"}), Items());
    EXPECT_EQ(QStringLiteral("PENDIENTE"), combo->Text());
    EXPECT_EQ(Variant("P"), combo->KeyValue());
    pagos.Next();
    EXPECT_EQ(QStringLiteral("APROBADO"), combo->Text());
    pagos.Next();  // no state
    // An empty key selects no item. The combo must not keep APROBADO from the record before.
    EXPECT_EQ(-1, combo->currentIndex());
    EXPECT_EQ(QString(), combo->Text());
    EXPECT_TRUE(combo->KeyValue().IsNull());
}

TEST_F(DBLookupComboBox, ChoosingAnItemStoresItsKey)
{
    // Down moves from PENDIENTE to the next item, APROBADO, whose key A is written at once,
    // without waiting for the focus to leave.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(dsEdit, pagos.State());
    EXPECT_EQ(QStringLiteral("A"), Estado());
    EXPECT_EQ(QStringLiteral("APROBADO"), combo->Text());
    pagos.Post();
    pagos.First();
    EXPECT_EQ(QStringLiteral("A"), Estado());
}

TEST_F(DBLookupComboBox, TheListFollowsItsDataset)
{
    // The new record is added while the combo is already bound, so the list has to be refreshed
    // without losing the item selected for P.
    AddEstado(QStringLiteral("X"), QStringLiteral("ANULADO"));
    EXPECT_EQ((QStringList {"PENDIENTE", "APROBADO", "NEGADO", "ANULADO"}), Items());
    EXPECT_EQ(QStringLiteral("PENDIENTE"), combo->Text());
    estados.Close();
    EXPECT_EQ(QStringList(), Items());
}

// One way to lock the combo: disabled, read-only, or bound to a read-only field.
struct LockedCase {
    const char* name;
    std::function<void(TDBLookupComboBox* combo, TClientDataSet& pagos)> setting;
};
void PrintTo(const LockedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DBLookupComboBoxLocked : public DBLookupComboBox, public ::testing::WithParamInterface<LockedCase> { };

TEST_P(DBLookupComboBoxLocked, ChangesNothing)
{
    GetParam().setting(combo, pagos);
    QTest::keyClick(combo, Qt::Key_Down);
    // The key press must not open an edit. An unchanged field alone would not show that.
    EXPECT_EQ(dsBrowse, pagos.State());
    EXPECT_EQ(QStringLiteral("P"), Estado());
    EXPECT_EQ(QStringLiteral("PENDIENTE"), combo->Text());
}

INSTANTIATE_TEST_SUITE_P(
    Ui, DBLookupComboBoxLocked,
    ::testing::Values(LockedCase {"Disabled", [](TDBLookupComboBox* c, TClientDataSet&) { c->SetEnabled(false); }},
                      LockedCase {"ReadOnly", [](TDBLookupComboBox* c, TClientDataSet&) { c->SetReadOnly(true); }},
                      LockedCase {"FieldReadOnly",
                                  [](TDBLookupComboBox*, TClientDataSet& p) {
                                      p.FieldByName(QStringLiteral("EST_SOLI"))->SetReadOnly(true);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBLookupComboBox, ARefusedEditIsShownAndTheComboShowsTheFieldAgain)
{
    pagos.BeforeEdit = [](TDataSet*) { throw EDatabaseError(QStringLiteral("Registro bloqueado")); };
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(QStringList {QStringLiteral("Registro bloqueado")}, shown);
    EXPECT_EQ(dsBrowse, pagos.State());
    // The field still holds P after the refusal, so the combo must give up the item that Down
    // chose and return to PENDIENTE.
    EXPECT_EQ(QStringLiteral("PENDIENTE"), combo->Text());
}

TEST_F(DBLookupComboBox, NumericKeysMatchByValue)
{
    TClientDataSet meses;
    meses.FieldDefs().Add(QStringLiteral("MES"), ftInteger);
    meses.FieldDefs().Add(QStringLiteral("NOMBRE"), ftString, 10);
    meses.CreateDataSet();
    for (int m = 1; m <= 3; ++m) {
        meses.Append();
        meses.FieldByName(QStringLiteral("MES"))->SetAsInteger(m);
        // The months count from 1 and the list from 0, so month 2 takes entry 1, FEBRERO.
        meses.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringList {"ENERO", "FEBRERO", "MARZO"}[m - 1]);
        meses.Post();
    }
    TDataSource mesesSource(&meses);
    TClientDataSet pago;
    // The key of the list is an ftInteger and this field an ftSmallint. Both hold 2, and the
    // lookup must match them despite the different types.
    pago.FieldDefs().Add(QStringLiteral("MES_PAGO"), ftSmallint);
    pago.CreateDataSet();
    pago.Append();
    pago.FieldByName(QStringLiteral("MES_PAGO"))->SetAsInteger(2);
    pago.Post();
    TDataSource pagoSource(&pago);

    // Created after both data sources, so it is destroyed before them when the test ends.
    TDBLookupComboBox mes;
    mes.SetListSource(&mesesSource);
    mes.SetKeyField(QStringLiteral("MES"));
    mes.SetListField(QStringLiteral("NOMBRE"));
    mes.SetDataSource(&pagoSource);
    mes.SetDataField(QStringLiteral("MES_PAGO"));
    EXPECT_EQ(QStringLiteral("FEBRERO"), mes.Text());
}

}  // namespace
