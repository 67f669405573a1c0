#pragma once
// The table model behind TDBGrid: the rows of a data source's dataset as a Qt model, read-only.
//
// It asks the dataset only for the rows a view shows (TDataSet::DisplayRowCount, DisplayCurrentRow,
// ReadDisplayRow): calculated fields are computed for the rows that are painted, not for all rows.
// Texts read are kept until the rows or the record change.
//
//   SetDataSource(source)        the rows shown; the model follows the source through a data link
//   SetColumns(columns)          field name, heading, width; none given: every field, headed by
//                                its DisplayLabel
//   ColumnCount(), ColumnTitle(c), ColumnFieldName(c), ColumnField(c) (nullptr while inactive or
//                                when the dataset has no such field), ColumnWidth(c) (-1: default)
//   CurrentRow()                 the dataset's current display row, -1 when none
//   SetRowColors(a, b)           background of even and odd rows (invalid colours: the view's own)
//   signals: currentRowMoved(row) after the dataset's current row changed or the rows changed;
//            columnsReset() after the columns were made anew (opened, closed, columns set);
//            indicatorChanged(first, last) when only the record indicator of those rows changed
//            (a move, the state): it stands for headerDataChanged, which would make a view lay
//            out every row again at each move; the grid repaints those row headers alone
//
// Roles: DisplayRole (DisplayText), TextAlignmentRole (numbers to the right), BackgroundRole (the
// row colours); vertical header: the record indicator ("▶" current, "I" editing, "*" inserting).

#include "platform/ui/TColumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class TDataSource;
class TField;

class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(QObject* parent = nullptr);
    ~TDBGridModel() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);

    void SetColumns(const std::vector<TColumn>& columns);
    const std::vector<TColumn>& Columns() const { return FColumns; }  // as given (may be empty)
    int ColumnCount() const { return int(FShown.size()); }
    QString ColumnTitle(int column) const;
    QString ColumnFieldName(int column) const;
    TField* ColumnField(int column) const;
    int ColumnWidth(int column) const;

    int CurrentRow() const;
    void SetRowColors(const QColor& even, const QColor& odd);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void currentRowMoved(int row);
    void columnsReset();
    void indicatorChanged(int first, int last);

private:
    class TGridLink;
    friend class TGridLink;

    struct TShownColumn {
        QString FieldName;
        QString Title;
        int Width = -1;
        TField* Field = nullptr;
    };

    void Rebuild();  // columns and rows anew (open, close, columns set)
    void RowsChanged();  // same columns, rows re-read
    void RecordChanged();  // the current record's values changed
    void Scrolled();
    void StateChanged();
    const QStringList& RowTexts(int row) const;
    bool Active() const;

    std::unique_ptr<TGridLink> FLink;
    std::vector<TColumn> FColumns;
    std::vector<TShownColumn> FShown;
    int FRowCount = 0;
    int FCurrentRow = -1;
    QColor FEvenColor, FOddColor;
    mutable QHash<int, QStringList> FTexts;
};
