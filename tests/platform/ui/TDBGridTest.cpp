// The data grid: rows read only as they are shown (calculated fields included), the current row
// kept in step with the dataset both ways, columns, row colours and the double click.

#include "UiTestSupport.h"

#include "platform/data/TFloatField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TStringField.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TDBGridModel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

// Paints a grid over an in-memory dataset and compares the grid's rows, selection and headings
// with the dataset's record. A test calls Fill to store the records, adds columns or replaces
// handlers, and then usually calls Show, which binds the grid and paints it. Painting runs
// OnCalcFields, and the handler logs the number of the record it computes in calculated, which
// reveals how many rows the view read. Rows count from 0 and record numbers from 1, so row 3 is
// record 4.
class DBGrid : public UiTest {
protected:
    // NRO_CONT 1..rows, NOM_EMPL "EMPLEADO n", VAL_CUOT n * 10; DtfNmbEmpleado is calculated.
    void Fill(int rows)
    {
        cds.CreateDataSet();
        for (int n = 1; n <= rows; ++n) {
            cds.Append();
            nro->SetAsInteger(n);
            nom->SetAsString(QStringLiteral("EMPLEADO %1").arg(n));
            cuota->SetAsFloat(n * 10.0);
            cds.Post();
        }
        // Set after the loop so that storing the rows computes nothing. What First may compute is
        // cleared below, and the log starts empty for the test.
        cds.OnCalcFields = [this](TDataSet*) {
            calculated.append(nro->AsInteger());
            calc->SetAsString(QStringLiteral("Sr. ") + nom->AsString());
        };
        cds.First();
        calculated.clear();
    }

    void Show(int width = 420, int height = 200)
    {
        grid.SetDataSource(&source);
        grid.resize(width, height);
        Activate(grid);
        grid.grab();  // paints: the view reads the rows it shows
    }

    QString Cell(int row, int column) const { return grid.model()->index(row, column).data().toString(); }
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        // Qt's selectedRows returns just the rows selected across their full width, so the result
        // also proves that whole rows are selected.
        for (const QModelIndex& i : grid.selectionModel()->selectedRows()) rows.append(i.row());
        return rows;
    }

    TClientDataSet cds;
    // The fields take the address of cds and so must be declared after it. Their order gives the
    // default columns: 0 NRO_CONT, 1 NOM_EMPL, 2 VAL_CUOT, 3 DtfNmbEmpleado.
    TIntegerField* nro = new TIntegerField(&cds, QStringLiteral("NRO_CONT"));
    TStringField* nom = new TStringField(&cds, QStringLiteral("NOM_EMPL"), 30);
    TFloatField* cuota = new TFloatField(&cds, QStringLiteral("VAL_CUOT"));
    TStringField* calc = new TStringField(&cds, QStringLiteral("DtfNmbEmpleado"), 40, fkCalculated);
    TDataSource source {&cds};
    TDBGrid grid;
    QList<int> calculated;  // NRO_CONT of every record whose calculated fields were computed
};

TEST_F(DBGrid, ComputesCalculatedFieldsOnlyForTheRowsShown)
{
    Fill(10000);
    Show();
    ASSERT_EQ(10000, grid.model()->rowCount());
    // The row at the last pixel of the viewport, plus one because rows count from 0, is the number
    // of rows in view, a partly shown one included.
    const int visible = grid.rowAt(grid.viewport()->height() - 1) + 1;
    // Keeps the limits below meaningful: with no rows or very many in view, they would prove
    // little.
    ASSERT_GT(visible, 3);
    ASSERT_LT(visible, 30);
    // The log counts computations, not distinct records, so computing the same row again uses up
    // the allowance of 2 as well.
    EXPECT_LE(calculated.size(), visible + 2);
    EXPECT_EQ(QStringLiteral("Sr. EMPLEADO 2"), Cell(1, 3));

    // Empties the log so that the jump to the last record is measured alone, without the first
    // paint or the Cell call.
    calculated.clear();
    cds.Last();
    grid.grab();
    EXPECT_EQ(9999, grid.currentIndex().row());
    EXPECT_LE(calculated.size(), visible + 3);
    for (int n : calculated) EXPECT_GE(n, 10000 - visible - 2) << "row far from the view: " << n;

    calculated.clear();
    grid.verticalScrollBar()->setValue(5000);
    grid.grab();
    EXPECT_LE(calculated.size(), visible + 3);
    // The scroll bar counts rows, so 5000 puts row 5000, which is record 5001, at the top. Lower
    // record numbers were computed without being in view.
    for (int n : calculated) EXPECT_TRUE(n > 5000 && n <= 5000 + visible + 1) << "row outside the view: " << n;
}

TEST_F(DBGrid, TheSelectionFollowsTheDataset)
{
    Fill(50);
    Show();
    EXPECT_EQ(QList<int> {0}, SelectedRows());
    cds.SetRecNo(30);
    EXPECT_EQ(QList<int> {29}, SelectedRows());
    EXPECT_EQ(29, grid.currentIndex().row());
    // Row 29 lies below the first screenful, so the grid must have scrolled to it, not just
    // selected it.
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));
    cds.Prior();
    EXPECT_EQ(QList<int> {28}, SelectedRows());
}

// A heading that counts how often the view measures it.
class CountingHeader : public QHeaderView {
public:
    CountingHeader() : QHeaderView(Qt::Horizontal) { }
    QSize sizeHint() const override
    {
        ++measured;
        return QHeaderView::sizeHint();
    }
    // Mutable because sizeHint is const and still has to count its calls.
    mutable int measured = 0;
};

TEST_F(DBGrid, TheRecordIndicatorFollowsTheRecordWithoutLayingOutTheView)
{
    Fill(5000);
    auto* headings = new CountingHeader;
    // Installed before Show, so the first layout measures this heading too and the counter can be
    // reset once that is done.
    grid.setHorizontalHeader(headings);
    Show();
    const QString current = QString::fromUtf8("\u25B6");
    EXPECT_EQ(current, grid.model()->headerData(0, Qt::Vertical).toString());
    headings->measured = 0;
    for (int k = 0; k < 40; ++k) cds.Next();
    EXPECT_EQ(40, grid.currentIndex().row());
    EXPECT_EQ(current, grid.model()->headerData(40, Qt::Vertical).toString());
    EXPECT_EQ(QString(), grid.model()->headerData(39, Qt::Vertical).toString());
    cds.Edit();
    EXPECT_EQ(QStringLiteral("I"), grid.model()->headerData(40, Qt::Vertical).toString());
    cds.Cancel();
    // A new layout would ask the heading for its size, so 0 means that 40 moves, an edit and a
    // cancel caused none.
    EXPECT_EQ(0, headings->measured);
    // The column of marks already has the width it asks for, so the changing marks did not leave
    // it too narrow.
    EXPECT_EQ(grid.verticalHeader()->width(), grid.verticalHeader()->sizeHint().width());
}

TEST_F(DBGrid, ClickingARowMovesTheDataset)
{
    Fill(20);
    Show();
    const QModelIndex target = grid.model()->index(3, 1);
    // Qt's item views take mouse events on their viewport, and visualRect is in viewport
    // coordinates. The key press below goes to the grid itself.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(target).center());
    EXPECT_EQ(4, cds.RecNo());
    EXPECT_EQ(4, nro->AsInteger());
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(5, cds.RecNo());
    EXPECT_EQ(QStringList(), shown);
}

TEST_F(DBGrid, ARefusedMoveIsShownAndTheGridStaysOnTheRecord)
{
    Fill(20);
    Show();
    // Moving to another row has to post the open edit first, so this refusal also stops the move.
    // The selection must then return to row 0, and the unposted 7.0 must survive.
    cds.BeforePost = [](TDataSet*) { throw EDatabaseError(QStringLiteral("Debe digitar una Tasa % Empresa")); };
    cds.Edit();
    cuota->SetAsFloat(7.0);
    const QModelIndex target = grid.model()->index(5, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(target).center());
    EXPECT_EQ(QStringList {QStringLiteral("Debe digitar una Tasa % Empresa")}, shown);
    EXPECT_EQ(dsEdit, cds.State());
    EXPECT_EQ(1, cds.RecNo());
    EXPECT_EQ(7.0, cuota->AsFloat());
    EXPECT_EQ(QList<int> {0}, SelectedRows());
}

TEST_F(DBGrid, AClickWhileADataEditRefusesToLetTheFocusGoIsShownOnce)
{
    Fill(20);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new TDBEdit;
    edit->SetDataSource(&source);
    edit->SetDataField(QStringLiteral("VAL_CUOT"));
    layout->addWidget(edit);
    grid.SetDataSource(&source);
    layout->addWidget(&grid);
    window.resize(420, 300);
    Activate(window);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1E"));
    // The click both takes the focus from the edit and asks for another record. Either step needs
    // 1E converted, yet a single message is expected.
    const QModelIndex target = grid.model()->index(4, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(target).center());
    EXPECT_EQ(QStringList {QStringLiteral("'1E' no es un valor de punto flotante válido")}, shown);
    EXPECT_EQ(1, cds.RecNo());
    EXPECT_EQ(dsEdit, cds.State());
    EXPECT_EQ(QList<int> {0}, SelectedRows());
    layout->removeWidget(&grid);
    // The layout made window the grid's parent. Without this line, window would delete the grid
    // when it goes out of scope, although the grid is a member of the fixture and not allocated
    // with new.
    grid.setParent(nullptr);
}

TEST_F(DBGrid, LeavingAnInsertionForARowBelowLandsOnThatRow)
{
    Fill(10);
    Show();
    cds.SetRecNo(3);
    cds.Insert();  // before record 3, not modified: leaving drops it
    EXPECT_EQ(11, grid.model()->rowCount());
    EXPECT_EQ(QStringLiteral("*"), grid.model()->headerData(2, Qt::Vertical).toString());
    // The blank row sits at row 2 and pushes the later records down by one, so record 6 is at row
    // 6. Once the insertion is dropped, the same record is at row 5, which is what the selection
    // check expects.
    const QModelIndex target = grid.model()->index(6, 1);  // the record NRO_CONT 6
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(target).center());
    EXPECT_EQ(dsBrowse, cds.State());
    EXPECT_EQ(10, grid.model()->rowCount());
    EXPECT_EQ(6, nro->AsInteger());
    EXPECT_EQ(QList<int> {5}, SelectedRows());
}

TEST_F(DBGrid, RowsFollowInsertionsPostsAndDeletions)
{
    Fill(3);
    Show();
    cds.Append();
    EXPECT_EQ(4, grid.model()->rowCount());
    EXPECT_EQ(QList<int> {3}, SelectedRows());
    nro->SetAsInteger(99);
    nom->SetAsString(QStringLiteral("NUEVO"));
    // The row being inserted shows its values before they are posted.
    EXPECT_EQ(QStringLiteral("NUEVO"), Cell(3, 1));
    cds.Post();
    EXPECT_EQ(QStringLiteral("99"), Cell(3, 0));
    EXPECT_EQ(QStringLiteral("\u25B6"), grid.model()->headerData(3, Qt::Vertical).toString());
    cds.First();
    cds.Delete();
    EXPECT_EQ(3, grid.model()->rowCount());
    // Record 1 was deleted, so the record numbered 2 moves up to row 0.
    EXPECT_EQ(QStringLiteral("2"), Cell(0, 0));
    cds.Close();
    EXPECT_EQ(0, grid.model()->rowCount());
}

TEST_F(DBGrid, AFailingCalculationWhilePaintingLeavesTheRowEmpty)
{
    Fill(5);
    // Replaces the handler from Fill before the first paint, so record 3 fails as soon as its row
    // is read.
    cds.OnCalcFields = [this](TDataSet*) {
        if (nro->AsInteger() == 3) throw EDatabaseError(QStringLiteral("Field 'APE_EMPL' not found"));
        calc->SetAsString(nom->AsString());
    };
    Show();
    // Column 0 is a plain data field, yet it is empty too: a failed calculation blanks the whole
    // row, not just the calculated cell. The rows after it still show, and no message appears.
    EXPECT_EQ(QString(), Cell(2, 0));
    EXPECT_EQ(QStringLiteral("4"), Cell(3, 0));
    EXPECT_EQ(QStringLiteral("EMPLEADO 4"), Cell(3, 3));
    EXPECT_EQ(QStringList(), shown);
}

TEST_F(DBGrid, ColumnsShowTheirTitlesAndWidths)
{
    nom->SetDisplayLabel(QStringLiteral("Apellidos y Nombres"));
    Fill(5);
    // The four columns cover the sources of a title: the one given here, else the field's display
    // label as for NOM_EMPL, else the field's name as for VAL_CUOT.
    grid.AddColumn(QStringLiteral("NRO_CONT"), QStringLiteral("No. Contrato"));
    grid.AddColumn(QStringLiteral("DtfNmbEmpleado"), QStringLiteral("Nombre Empleado"), 64);
    grid.AddColumn(QStringLiteral("NOM_EMPL"));
    grid.AddColumn(QStringLiteral("VAL_CUOT"), QString(), 64);
    Show(600);
    ASSERT_EQ(4, grid.model()->columnCount());
    QStringList titles;
    for (int c = 0; c < 4; ++c) titles << grid.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ((QStringList {"No. Contrato", "Nombre Empleado", "Apellidos y Nombres", "VAL_CUOT"}), titles);
    EXPECT_EQ(64, grid.ColumnWidth(1));
    EXPECT_EQ(64, grid.ColumnWidth(3));
    // This is Qt's own accessor, so the width must have reached the view and not just the column's
    // settings.
    EXPECT_EQ(64, grid.columnWidth(3));
    // A default width fits the heading at least.
    EXPECT_GE(grid.ColumnWidth(0), grid.fontMetrics().horizontalAdvance(QStringLiteral("No. Contrato")));
    EXPECT_EQ(QStringLiteral("Sr. EMPLEADO 1"), Cell(0, 1));
    EXPECT_EQ(QStringLiteral("10"), Cell(0, 3));
}

TEST_F(DBGrid, WithoutColumnsEveryFieldIsShownUnderItsDisplayLabel)
{
    nro->SetDisplayLabel(QStringLiteral("Contrato"));
    Fill(2);
    Show();
    QStringList titles;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        titles << grid.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ((QStringList {"Contrato", "NOM_EMPL", "VAL_CUOT", "DtfNmbEmpleado"}), titles);
}

TEST_F(DBGrid, ColumnWidthsSurviveNewRows)
{
    Fill(3);
    grid.AddColumn(QStringLiteral("NRO_CONT"), QString(), 64);
    Show();
    // Append and Cancel add a row and take it away, then Edit and Post change one in place.
    // Neither may reset the width of 64.
    cds.Append();
    cds.Cancel();
    cds.Edit();
    nro->SetAsInteger(5);
    cds.Post();
    EXPECT_EQ(64, grid.ColumnWidth(0));
}

TEST_F(DBGrid, RowsAlternateTheirColours)
{
    Fill(4);
    grid.SetRowColors(QColor(Qt::white), QColor(255, 255, 225));
    grid.SetFocusColor(QColor(0, 0, 128));
    Show();
    EXPECT_EQ(QColor(Qt::white), grid.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>());
    EXPECT_EQ(QColor(255, 255, 225), grid.model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>());
    // Row 2 has the first colour again, so the two colours take turns from row 0 on.
    EXPECT_EQ(QColor(Qt::white), grid.model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>());
    EXPECT_EQ(QColor(0, 0, 128), grid.palette().color(QPalette::Active, QPalette::Highlight));
    // Column 2 is the float field VAL_CUOT, which is aligned to the right without being told to.
    EXPECT_EQ(int(Qt::AlignRight | Qt::AlignVCenter), grid.model()->index(0, 2).data(Qt::TextAlignmentRole).toInt());
}

TEST_F(DBGrid, ADoubleClickRunsItsHandlerThroughTheDispatcher)
{
    Fill(5);
    Show();
    QList<TObject*> senders;
    grid.OnDblClick = [&](TObject* sender) {
        senders.append(sender);
        // The exception must end up in shown and not escape into Qt's event handling. The move to
        // record 3 stands although the handler fails.
        throw Exception(QStringLiteral("[Error en VARIABLES][Linea (1) vacia ]"));
    };
    const QModelIndex target = grid.model()->index(2, 0);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(target).center());
    EXPECT_EQ(QList<TObject*> {&grid}, senders);
    EXPECT_EQ(QStringList {QStringLiteral("[Error en VARIABLES][Linea (1) vacia ]")}, shown);
    EXPECT_EQ(3, cds.RecNo());
}

TEST_F(DBGrid, ADisabledGridTakesNoClick)
{
    Fill(5);
    Show();
    grid.SetEnabled(false);
    const QModelIndex target = grid.model()->index(2, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(target).center());
    EXPECT_FALSE(grid.Enabled());
    EXPECT_EQ(1, cds.RecNo());
}

}  // namespace
