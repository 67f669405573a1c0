#pragma once
// The component package's data-aware code combo: shows Items and stores Codigos. Bound to a field
// of a data source, it shows the item whose code equals the field's value (letter case and outer
// blanks ignored; no item for a null value or an unknown code), and when the user chooses item i
// it puts a browsing dataset into edit and writes code i into the field at once (item i's own
// text when Codigos has no line i). The choice runs through Application->Dispatch: a refused edit
// or write is shown and the combo shows the field again.
//
//   SetDataSource / SetDataField, Field()
//   SetItems(texts) / SetCodigos(codes)
//   SetReadOnly(b)         shows, never writes
//   Codigo()               the code of the item shown; empty when none
// Enabled while the dataset is open and the field can be written.

#include "platform/ui/TComponent.h"

#include <QComboBox>
#include <QStringList>

#include <memory>

class TDataSource;
class TField;
class TFieldDataLink;

class TDBCmbCodigoBox : public QComboBox, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QStringList Codigos READ Codigos WRITE SetCodigos)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TDBCmbCodigoBox(QWidget* parent = nullptr);
    ~TDBCmbCodigoBox() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    QString DataField() const;
    void SetDataField(const QString& fieldName);
    TField* Field() const;

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& items);
    QStringList Codigos() const { return FCodigos; }
    void SetCodigos(const QStringList& codes);

    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    QString Codigo() const;

private:
    void ShowField();
    void Choose(int index);
    QString CodeAt(int index) const;

    std::unique_ptr<TFieldDataLink> FLink;
    QStringList FItems;
    QStringList FCodigos;
};
