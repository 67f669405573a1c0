#pragma once
// A data edit (the VCL's TDBEdit): a QLineEdit bound to one field of a data source.
//
//   SetDataSource(source), SetDataField(name), Field()
//   shows the field's DisplayText; while it has the focus and the field can be changed, the
//   field's editable text (AsString)
//   typing (or cutting, pasting, deleting) puts a browsing dataset into edit (Edit()); when that
//   fails (BeforeEdit raised: shown through Application->Dispatch) the field's text comes back
//   the text is written into the field (AsString, the runtime's conversion rules) on leaving the
//   edit, on Enter, and when the dataset posts; a text that does not convert is shown through
//   Application->Dispatch and stays, selected, for correction (the field keeps its value)
//   a number field takes, from the keys and from a paste, only what a number of its kind can hold:
//   digits, the decimal separator of the format settings once (floats), a leading sign (not for
//   a byte) and, for floats, an exponent as the runtime writes large and small values ("1E-5");
//   other characters are left out and a second decimal separator is refused. A text that still
//   does not convert ("-") gets the conversion error on leaving
//   Esc drops the pending change and shows the field again
//   Text() the text shown (screen handlers read it); ReadOnly/SetReadOnly (the control's own,
//   the field's ReadOnly also holds), Enabled/SetEnabled, TabStop/SetTabStop, MaxLength/
//   SetMaxLength (0: the field's size for a text field, else no limit), SetColor (background),
//   SetFocus(), Focused(), Modified() (a change not yet written), CommitPending()

#include "platform/ui/TComponent.h"
#include "platform/ui/TFieldDataLink.h"

#include <QColor>
#include <QLineEdit>

class TDataSource;
class TField;

class TDBEdit : public QLineEdit, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source);
    const QString& DataField() const { return FLink.FieldName(); }
    void SetDataField(const QString& name);
    TField* Field() const { return FLink.Field(); }

    QString Text() const { return text(); }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int length);
    void SetColor(const QColor& color);
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    bool Focused() const { return hasFocus(); }

    // The text holds a change not yet written into the field.
    bool Modified() const { return FLink.IsModified(); }
    // Writes a pending change into the field now (as leaving the edit does); false when the text
    // did not convert (the error has been shown). Buttons that do not take the focus call it.
    bool CommitPending();
    // The focused data edit when it holds a change not yet written, else nullptr. After a failed
    // write on leaving, the focus is back there: a click that moved the focus away is refused.
    static TDBEdit* FocusedWithPendingChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class TNumberValidator;
    void ShowField();
    void UpdateData();
    void UpdateReadOnly();
    void UpdateMaxLength();
    void UserEdited();  // the user changed the text (keys, paste, drop, input method)
    void FocusMovedElsewhere(QWidget* now);

    TFieldDataLink FLink;
    bool FReadOnly = false;
    bool FTabStop = true;
    int FMaxLength = 0;
    bool FFocused = false;
    bool FShowing = false;  // the text is being set from the field
};
