#pragma once
// The component package's date button: opens a calendar (TVsFechaDialogo, modal through the
// application object) on the date of its field, or today when the field is empty, and writes the
// chosen date (at 00:00) into DatField of its data source's dataset, putting a browsing dataset
// into edit. Cancelled, nothing changes. Enabled while the field can be written.
//
//   SetDataSource(source), SetDatField(name), Field()
//   Click()        as if pressed, through Application->Dispatch (a refused edit or write is shown)
//   SetFlat(b)

#include "platform/ui/TComponent.h"

#include <QToolButton>

#include <memory>

class TDataSource;
class TField;
class TFieldDataLink;

class TVsFecha : public QToolButton, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QString DatField READ DatField WRITE SetDatField)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
public:
    explicit TVsFecha(QWidget* parent = nullptr);
    ~TVsFecha() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    QString DatField() const;
    void SetDatField(const QString& fieldName);
    TField* Field() const;

    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }

    bool Click();  // true when it ran to its end (also when the calendar was cancelled)

private:
    void UpdateEnabled();
    void Run();

    std::unique_ptr<TFieldDataLink> FLink;
};
