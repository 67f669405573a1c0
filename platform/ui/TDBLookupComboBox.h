#pragma once
// A data-bound lookup combo (the VCL's TDBLookupComboBox): a QComboBox whose list comes from a
// second data source; it shows the list text of the row whose key equals the field's value and
// stores the chosen row's key in the field.
//
//   SetDataSource(source), SetDataField(name), Field()     the field that holds the key
//   SetListSource(source), SetKeyField(name), SetListField(name)   the list: every row of the
//                                      list dataset, shown by ListField, keyed by KeyField
//   choosing an item puts a browsing dataset into edit and writes the key into the field at
//   once (through Application->Dispatch: a refused edit or write is shown and the combo shows
//   the field again)
//   KeyValue() the key of the item shown (Null when none), Text() the text shown
//   ReadOnly/SetReadOnly, Enabled/SetEnabled, TabStop/SetTabStop

#include "platform/runtime/Variant.h"
#include "platform/ui/TComponent.h"
#include "platform/ui/TFieldDataLink.h"

#include <QComboBox>

#include <memory>
#include <vector>

class TDataSource;
class TField;

class TDBLookupComboBox : public QComboBox, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString ListField READ ListField WRITE SetListField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);
    ~TDBLookupComboBox() override;

    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source);
    const QString& DataField() const { return FLink.FieldName(); }
    void SetDataField(const QString& name);
    TField* Field() const { return FLink.Field(); }

    TDataSource* ListSource() const;
    void SetListSource(TDataSource* source);
    const QString& KeyField() const { return FKeyField; }
    void SetKeyField(const QString& name);
    const QString& ListField() const { return FListField; }
    void SetListField(const QString& name);

    Variant KeyValue() const;
    QString Text() const { return currentText(); }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool TabStop() const { return focusPolicy() != Qt::ClickFocus && focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class TListLink;

    void LoadList();
    void ShowField();
    void Choose(int index);

    TFieldDataLink FLink;
    std::unique_ptr<TListLink> FListLink;
    QString FKeyField;
    QString FListField;
    std::vector<Variant> FKeys;
    bool FReadOnly = false;
    bool FShowing = false;
};
