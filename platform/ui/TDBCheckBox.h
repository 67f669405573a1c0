#pragma once
// A data check box (the VCL's TDBCheckBox): a QCheckBox bound to one field, checked when the
// field's text is ValueChecked (letter case ignored), unchecked otherwise (also when null).
//
//   SetDataSource(source), SetDataField(name), Field()
//   SetValueChecked(text) (default "True"), SetValueUnchecked(text) (default "False")
//   SetCaption(text), Caption(), Checked()
//   a click puts a browsing dataset into edit and writes ValueChecked or ValueUnchecked into the
//   field at once (through Application->Dispatch: when refused, the box shows the field again);
//   a field that cannot be changed does not toggle
//   ReadOnly/SetReadOnly, Enabled/SetEnabled, TabStop/SetTabStop

#include "platform/ui/TComponent.h"
#include "platform/ui/TFieldDataLink.h"

#include <QCheckBox>

class TDataSource;
class TField;

class TDBCheckBox : public QCheckBox, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString ValueChecked READ ValueChecked WRITE SetValueChecked)
    Q_PROPERTY(QString ValueUnchecked READ ValueUnchecked WRITE SetValueUnchecked)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    ~TDBCheckBox() override;

    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source);
    const QString& DataField() const { return FLink.FieldName(); }
    void SetDataField(const QString& name);
    TField* Field() const { return FLink.Field(); }

    const QString& ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const QString& value);
    const QString& ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const QString& value);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool TabStop() const { return focusPolicy() != Qt::ClickFocus && focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

protected:
    void nextCheckState() override;

private:
    void ShowField();

    TFieldDataLink FLink;
    QString FValueChecked = QStringLiteral("True");
    QString FValueUnchecked = QStringLiteral("False");
    bool FReadOnly = false;
};
