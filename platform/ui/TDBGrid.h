#pragma once
// A data grid (the VCL's TDBGrid): a read-only QTableView over TDBGridModel, the rows of a data
// source's dataset. The suite's TVelkorDBgrid derives from it.
//
//   SetDataSource(source)             the dataset shown
//   SetColumns / AddColumn / ClearColumns, Columns()
//                                     field name, heading (empty: DisplayLabel), width in pixels
//                                     (-1: fitted); no columns: every field with its DisplayLabel
//   ColumnCount(), ColumnTitle(c), ColumnWidth(c)   the columns as shown
//   the current row follows the dataset; clicking or moving the selection moves the dataset
//   (through Application->Dispatch: a failing move is shown and the grid returns to the record)
//   SetRowColors(even, odd)           alternate row backgrounds; SetFocusColor(c) the current row's
//   OnDblClick                        a double click on the rows, through Application->Dispatch
//   Enabled() / SetEnabled(b)
//   Model()                           the table model

#include "platform/ui/TColumn.h"
#include "platform/ui/TComponent.h"
#include "platform/ui/TNotifyEvent.h"

#include <QColor>
#include <QTableView>

#include <vector>

class TDataSource;
class TDBGridModel;

class TDBGrid : public QTableView, public TComponent {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);

    const std::vector<TColumn>& Columns() const;
    void SetColumns(const std::vector<TColumn>& columns);
    void AddColumn(const QString& fieldName, const QString& title = QString(), int width = -1);
    void ClearColumns();
    int ColumnCount() const;
    QString ColumnTitle(int column) const;
    int ColumnWidth(int column) const;  // pixels as shown

    void SetRowColors(const QColor& even, const QColor& odd);
    void SetFocusColor(const QColor& color);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    TDBGridModel* Model() const { return FModel; }

    TNotifyEvent OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void ApplyColumnWidths();
    void SelectCurrentRow();
    int FittedWidth(int column) const;

    TDBGridModel* FModel;
    bool FFollowing = false;  // the selection is being set from the dataset
};
