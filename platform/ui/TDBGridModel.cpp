/*
 * Feeds a Qt table view from a dataset's display rows. A data link passes the dataset's notices to
 * the model; each handler drops the cached texts that may be stale, takes over the new row count
 * or current row where these can change, and signals the view. Painting comes in through data(),
 * which reads a whole row once and serves its cells from the cache. The row count and the columns
 * change only between Qt's begin and end calls, so the view never sees a shape it was not told of.
 */
#include "platform/ui/TDBGridModel.h"

#include "platform/data/TDataLink.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TField.h"

namespace {
// Texts kept for rows already read; past this many the cache starts again (a view shows far fewer).
constexpr int kMaxCachedRows = 1024;
}  // namespace

// Turns the dataset's notices into calls on the model. RecordChanged drops its field argument
// because texts are cached by whole row, so one changed field costs the same as several.
class TDBGridModel::TGridLink : public TDataLink {
public:
    explicit TGridLink(TDBGridModel* model) : FModel(model) { }

protected:
    void ActiveChanged() override { FModel->Rebuild(); }
    void StateChanged() override { FModel->StateChanged(); }
    void DataSetChanged() override { FModel->RowsChanged(); }
    void DataSetScrolled() override { FModel->Scrolled(); }
    void RecordChanged(TField*) override { FModel->RecordChanged(); }

private:
    TDBGridModel* FModel;
};

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent), FLink(std::make_unique<TGridLink>(this)) { }

TDBGridModel::~TDBGridModel()
{
    FLink.reset();  // unbinds from the source before the model goes
}

TDataSource* TDBGridModel::DataSource() const
{
    return FLink->DataSource();
}

void TDBGridModel::SetDataSource(TDataSource* source)
{
    if (source == FLink->DataSource()) return;
    FLink->SetDataSource(source);  // the link reports the change: the model is rebuilt
}

void TDBGridModel::SetColumns(const std::vector<TColumn>& columns)
{
    FColumns = columns;
    Rebuild();
}

bool TDBGridModel::Active() const
{
    return FLink->Active();
}

// Fields are looked up anew each time because FShown holds bare pointers to them. Columns that
// were set stay while the dataset is closed, with a null field; without set columns a closed
// dataset shows none.
void TDBGridModel::Rebuild()
{
    beginResetModel();
    FTexts.clear();
    FShown.clear();
    TDataSet* ds = FLink->DataSet();
    const bool active = Active();
    if (!FColumns.empty()) {
        for (const TColumn& c : FColumns) {
            TField* field = active ? ds->FindField(c.FieldName) : nullptr;
            FShown.push_back({c.FieldName, c.Title, c.Width, field});
        }
    } else if (active) {
        for (TField* field : ds->Fields()) FShown.push_back({field->FieldName(), QString(), -1, field});
    }
    FRowCount = active ? ds->DisplayRowCount() : 0;
    FCurrentRow = active ? ds->DisplayCurrentRow() : -1;
    endResetModel();
    // Sent after the reset has ended, so that a listener can size the new columns and select a row
    // in them.
    emit columnsReset();
    emit currentRowMoved(FCurrentRow);
}

// Rows are added or removed at the end, wherever the dataset really changed: going from 5 to 8
// rows inserts 5 to 7, going from 8 back to 5 removes 5 to 7. The dataChanged over all rows then
// makes the view read the shifted contents again.
void TDBGridModel::RowsChanged()
{
    if (!Active()) return;
    TDataSet* ds = FLink->DataSet();
    FTexts.clear();
    const int count = ds->DisplayRowCount();
    // Only the row count changes shape: resetting would lose the view's column widths.
    if (count > FRowCount) {
        beginInsertRows(QModelIndex(), FRowCount, count - 1);
        FRowCount = count;
        endInsertRows();
    } else if (count < FRowCount) {
        beginRemoveRows(QModelIndex(), count, FRowCount - 1);
        FRowCount = count;
        endRemoveRows();
    }
    FCurrentRow = ds->DisplayCurrentRow();
    // With no rows or no columns the corner indexes would be invalid, hence the test.
    if (FRowCount > 0 && !FShown.empty()) emit dataChanged(index(0, 0), index(FRowCount - 1, int(FShown.size()) - 1));
    if (FRowCount > 0) emit headerDataChanged(Qt::Vertical, 0, FRowCount - 1);
    emit currentRowMoved(FCurrentRow);
}

void TDBGridModel::RecordChanged()
{
    if (!Active()) return;
    const int row = FLink->DataSet()->DisplayCurrentRow();
    // The dataset's row may lie outside the count last given to the view; such a row is not
    // announced.
    if (row < 0 || row >= FRowCount) return;
    FTexts.remove(row);
    if (!FShown.empty()) emit dataChanged(index(row, 0), index(row, int(FShown.size()) - 1));
    emit indicatorChanged(row, row);
}

void TDBGridModel::Scrolled()
{
    if (!Active()) return;
    // The row of the last notice is kept in FCurrentRow because the dataset itself already stands
    // on the new one. A move from 3 to 4 refreshes both rows; a previous row of -1 is skipped.
    const int previous = FCurrentRow;
    FCurrentRow = FLink->DataSet()->DisplayCurrentRow();
    // The row left may have shown the current record as it stood, the new one is read afresh.
    for (int row : {previous, FCurrentRow}) {
        if (row < 0 || row >= FRowCount) continue;
        FTexts.remove(row);
        if (!FShown.empty()) emit dataChanged(index(row, 0), index(row, int(FShown.size()) - 1));
        emit indicatorChanged(row, row);
    }
    emit currentRowMoved(FCurrentRow);
}

void TDBGridModel::StateChanged()
{
    if (!Active()) return;
    const int row = FLink->DataSet()->DisplayCurrentRow();
    // Only the indicator depends on the state, so the cached texts stay.
    if (row >= 0 && row < FRowCount) emit indicatorChanged(row, row);
}

int TDBGridModel::CurrentRow() const
{
    // Asks the dataset instead of FCurrentRow, which is only as fresh as the last notice handled.
    return Active() ? FLink->DataSet()->DisplayCurrentRow() : -1;
}

void TDBGridModel::SetRowColors(const QColor& even, const QColor& odd)
{
    FEvenColor = even;
    FOddColor = odd;
    if (FRowCount > 0 && !FShown.empty()) emit dataChanged(index(0, 0), index(FRowCount - 1, int(FShown.size()) - 1));
}

QString TDBGridModel::ColumnTitle(int column) const
{
    if (column < 0 || column >= ColumnCount()) return QString();
    const TShownColumn& c = FShown[size_t(column)];
    // The heading given with the column wins, then the field's DisplayLabel; the bare field name
    // serves while the dataset is closed or lacks the field.
    if (!c.Title.isEmpty()) return c.Title;
    const TField* field = ColumnField(column);
    return field ? field->DisplayLabel() : c.FieldName;
}

QString TDBGridModel::ColumnFieldName(int column) const
{
    return column >= 0 && column < ColumnCount() ? FShown[size_t(column)].FieldName : QString();
}

TField* TDBGridModel::ColumnField(int column) const
{
    return column >= 0 && column < ColumnCount() && Active() ? FShown[size_t(column)].Field : nullptr;
}

int TDBGridModel::ColumnWidth(int column) const
{
    return column >= 0 && column < ColumnCount() ? FShown[size_t(column)].Width : -1;
}

// The reference points into the cache and holds only until the cache next changes, so callers take
// what they need at once.
const QStringList& TDBGridModel::RowTexts(int row) const
{
    auto it = FTexts.constFind(row);
    if (it != FTexts.constEnd()) return *it;
    // The whole cache goes, not just the oldest row: with 1024 rows kept, reading one more leaves
    // that row alone in it.
    if (FTexts.size() >= kMaxCachedRows) FTexts.clear();
    QStringList texts;
    texts.reserve(qsizetype(FShown.size()));
    try {
        FLink->DataSet()->ReadDisplayRow(row, [&] {
            // DisplayText takes no row, so it is called inside the callback, while the dataset
            // presents the wanted one. A column without a field still adds an empty text, which
            // keeps list positions equal to column numbers.
            for (const TShownColumn& c : FShown) texts.append(c.Field ? c.Field->DisplayText() : QString());
        });
    } catch (...) {
        // Rows are read while the view paints: a failing OnCalcFields must not reach Qt's event
        // loop, nor open a message box in the middle of painting. The row shows empty cells.
        texts.clear();
    }
    // A failed row is stored too, as an empty list, so it is not read again at each repaint but
    // only after its texts are dropped.
    return *FTexts.insert(row, texts);
}

int TDBGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : FRowCount;
}

int TDBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FShown.size());
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FRowCount || index.column() >= ColumnCount() || !Active()) return {};
    switch (role) {
    case Qt::DisplayRole:
        // value() gives an empty string past the end of the list, which is what a failed row
        // relies on.
        return RowTexts(index.row()).value(index.column());
    case Qt::TextAlignmentRole: {
        const TField* field = FShown[size_t(index.column())].Field;
        const Qt::Alignment h = field && IsNumericFieldType(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        const QColor& c = index.row() % 2 == 0 ? FEvenColor : FOddColor;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return ColumnTitle(section);
    // The indicator is worked out from the dataset at each call, so announcing the row is enough
    // to refresh it.
    if (!Active() || section != FLink->DataSet()->DisplayCurrentRow()) return QString();
    switch (FLink->DataSet()->State()) {
    case dsEdit:
        return QStringLiteral("I");
    case dsInsert:
        return QStringLiteral("*");
    default:
        return QString::fromUtf8("\u25B6");
    }
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
