#include "platform/ui/TDBGrid.h"

#include "platform/data/TDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBGridModel.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

namespace {
// The record indicator column. Its width is fixed, yet Qt's own size hint measures the texts of up
// to 200 rows whenever the view lays itself out: the fixed width is the hint.
class TRecordIndicatorHeader : public QHeaderView {
public:
    explicit TRecordIndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        // As the view's own vertical header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        if (minimumWidth() != maximumWidth()) return QHeaderView::sizeHint();
        return QSize(minimumWidth(), defaultSectionSize());
    }
};
}  // namespace

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), TComponent(nullptr), FModel(new TDBGridModel(this))
{
    setVerticalHeader(new TRecordIndicatorHeader(this));
    setModel(FModel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // Fixed row heights: the view then asks only for the rows it paints, never for all of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QString::fromUtf8("\u25B6")) + 14);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    connect(FModel, &TDBGridModel::columnsReset, this, [this] {
        ApplyColumnWidths();
        SelectCurrentRow();
    });
    connect(FModel, &TDBGridModel::currentRowMoved, this, [this](int) { SelectCurrentRow(); });
    connect(FModel, &TDBGridModel::indicatorChanged, this,
            [this](int first, int last) { verticalHeader()->headerDataChanged(Qt::Vertical, first, last); });
}

TDBGrid::~TDBGrid()
{
    // The model is a child object, deleted only by the QObject destructor; unbinding here ends the
    // dataset's notifications while the grid is still whole.
    FModel->SetDataSource(nullptr);
}

TDataSource* TDBGrid::DataSource() const
{
    return FModel->DataSource();
}

void TDBGrid::SetDataSource(TDataSource* source)
{
    FModel->SetDataSource(source);
}

const std::vector<TColumn>& TDBGrid::Columns() const
{
    return FModel->Columns();
}

void TDBGrid::SetColumns(const std::vector<TColumn>& columns)
{
    FModel->SetColumns(columns);
}

void TDBGrid::AddColumn(const QString& fieldName, const QString& title, int width)
{
    // Works on a copy and hands it back whole: SetColumns rebuilds the model, so adding several
    // columns one by one rebuilds it each time.
    std::vector<TColumn> columns = FModel->Columns();
    columns.push_back({fieldName, title, width});
    FModel->SetColumns(columns);
}

void TDBGrid::ClearColumns()
{
    FModel->SetColumns({});
}

int TDBGrid::ColumnCount() const
{
    return FModel->ColumnCount();
}

QString TDBGrid::ColumnTitle(int column) const
{
    return FModel->ColumnTitle(column);
}

int TDBGrid::ColumnWidth(int column) const
{
    return column >= 0 && column < ColumnCount() ? columnWidth(column) : -1;
}

void TDBGrid::SetRowColors(const QColor& even, const QColor& odd)
{
    FModel->SetRowColors(even, odd);
}

void TDBGrid::SetFocusColor(const QColor& color)
{
    QPalette p = palette();
    // White text on dark colours, black on light ones, so the current row stays readable:
    // lightness 0.3 gives white, 0.5 already black.
    const QColor text = color.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, color);
        p.setColor(g, QPalette::HighlightedText, text);
    }
    setPalette(p);
}

int TDBGrid::FittedWidth(int column) const
{
    // As the VCL sizes a column: the field's display width in digits, or the heading if wider.
    const QFontMetrics fm = fontMetrics();
    int chars = 10;
    if (const TField* field = FModel->ColumnField(column)) {
        switch (field->DataType()) {
        case ftString:
        case ftFixedChar:
            chars = std::clamp(field->Size(), 1, 40);
            break;
        case ftMemo:
        case ftBlob:
        case ftGraphic:
            chars = 15;
            break;
        default:
            chars = 10;
            break;
        }
    }
    const int body = fm.horizontalAdvance(QLatin1Char('0')) * chars;
    const int heading = fm.horizontalAdvance(FModel->ColumnTitle(column));
    return std::max(body, heading) + 12;
}

void TDBGrid::ApplyColumnWidths()
{
    for (int c = 0; c < FModel->ColumnCount(); ++c) {
        const int w = FModel->ColumnWidth(c);
        setColumnWidth(c, w >= 0 ? w : FittedWidth(c));
    }
}

void TDBGrid::SelectCurrentRow()
{
    if (!selectionModel()) return;
    const bool following = FFollowing;
    FFollowing = true;
    const int row = FModel->CurrentRow();
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (currentIndex().row() == row
        && (row < 0 ? selected.isEmpty() : selected.size() == 1 && selected[0].row() == row)) {
        FFollowing = following;
        return;
    }
    if (row >= 0 && FModel->ColumnCount() > 0) {
        const int column = std::clamp(currentIndex().column(), 0, FModel->ColumnCount() - 1);
        const QModelIndex index = FModel->index(row, column);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    FFollowing = following;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (FFollowing || !current.isValid()) return;
    TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active() || current.row() == FModel->CurrentRow()) return;
    int target = current.row();
    Application->Dispatch([&] {
        // A pending edit or insertion is posted or dropped first; a dropped row shifts those below it.
        if (ds->State() == dsEdit || ds->State() == dsInsert) {
            // The row count tells a dropped insertion from a posted one. With 10 rows, an
            // insertion at row 3 and a click on row 7, dropping leaves 9 rows and the clicked
            // record is now at row 6; when it is posted the count stays 10 and the target stays 7.
            const int before = ds->DisplayRowCount();
            const int here = ds->DisplayCurrentRow();
            ds->CheckBrowseMode();
            if (ds->DisplayRowCount() < before && target > here) --target;
        }
        ds->MoveBy(target - ds->DisplayCurrentRow());
    });
    // After a refused move the grid goes back to the dataset's record.
    SelectCurrentRow();
}

// The view selects the clicked row after telling of the new current one; when the dataset did not
// go there, the selection goes back to the dataset's record.
void TDBGrid::mousePressEvent(QMouseEvent* event)
{
    // The press first moved the focus: when a data edit refused to let it go, the row stays.
    if ((focusPolicy() & Qt::ClickFocus) && TDBEdit::FocusedWithPendingChange()) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    SelectCurrentRow();
}

void TDBGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    SelectCurrentRow();
}

void TDBGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    SelectCurrentRow();
}

void TDBGrid::keyPressEvent(QKeyEvent* event)
{
    QTableView::keyPressEvent(event);
    SelectCurrentRow();
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (!OnDblClick) return;
    // A copy, so the handler may reassign or clear OnDblClick while it runs.
    TNotifyEvent handler = OnDblClick;
    Application->Dispatch([&] { handler(this); });
}
