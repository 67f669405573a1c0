#include "platform/ui/TDBEdit.h"

#include "platform/data/TDataSet.h"
#include "platform/data/TField.h"
#include "platform/ui/TApplication.h"

#include "platform/runtime/SysUtils.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace {

// The edit's own window losing or regaining activation (a message box, a menu) is no move of
// the focus between controls: nothing is written then, as in the VCL.
bool IsWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

// Keeps what the user types or pastes into a number field to what the field can hold. The text
// that the edit shows from the field is never touched.
class TDBEdit::TNumberValidator : public QValidator {
public:
    explicit TNumberValidator(TDBEdit* edit) : QValidator(edit), FEdit(edit) { }

    State validate(QString& input, int& pos) const override
    {
        const TField* field = FEdit->Field();
        if (FEdit->FShowing || !field || !IsNumericFieldType(field->DataType())) return Acceptable;
        const bool decimals = field->DataType() == ftFloat || field->DataType() == ftCurrency;
        const bool sign = field->DataType() != ftByte;
        const QChar separator = FormatSettings().DecimalSeparator;
        QString kept;
        kept.reserve(input.size());
        int keptPos = pos;
        bool separatorSeen = false, exponentSeen = false, digitSeen = false;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            bool keep = false;
            if (IsDigit(c)) {
                keep = digitSeen = true;
            } else if (c == u'-' || c == u'+') {
                keep = sign && (kept.isEmpty() || (exponentSeen && (kept.endsWith(u'E') || kept.endsWith(u'e'))));
            } else if (decimals && c == separator && !exponentSeen) {
                if (separatorSeen) return Invalid;  // the number has its separator already
                keep = separatorSeen = true;
            } else if (decimals && (c == u'E' || c == u'e') && digitSeen && !exponentSeen) {
                keep = exponentSeen = true;
            }
            if (keep) kept += c;
            else if (i < pos) --keptPos;
        }
        input = kept;
        pos = keptPos;
        return Acceptable;
    }

private:
    TDBEdit* FEdit;
};

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), TComponent(nullptr)
{
    setValidator(new TNumberValidator(this));
    FLink.OnDataChange = [this] { ShowField(); };
    FLink.OnEditingChange = [this] { UpdateReadOnly(); };
    FLink.OnActiveChange = [this] { UpdateReadOnly(); };
    FLink.OnUpdateData = [this] { UpdateData(); };
    connect(this, &QLineEdit::textEdited, this, [this](const QString&) { UserEdited(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMovedElsewhere(now); });
    UpdateReadOnly();
}

TDBEdit::~TDBEdit()
{
    // The callbacks go before the source does, so that a notification during unbinding cannot run
    // on an edit being destroyed.
    FLink.OnDataChange = nullptr;
    FLink.OnEditingChange = nullptr;
    FLink.OnActiveChange = nullptr;
    FLink.OnUpdateData = nullptr;
    FLink.SetDataSource(nullptr);
}

void TDBEdit::SetDataSource(TDataSource* source)
{
    FLink.SetDataSource(source);
    ShowField();
}

void TDBEdit::SetDataField(const QString& name)
{
    FLink.SetFieldName(name);
    ShowField();
}

void TDBEdit::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    FLink.SetReadOnly(readOnly);
    UpdateReadOnly();
}

void TDBEdit::SetTabStop(bool tabStop)
{
    FTabStop = tabStop;
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TDBEdit::SetMaxLength(int length)
{
    FMaxLength = length < 0 ? 0 : length;
    UpdateMaxLength();
}

void TDBEdit::SetColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TDBEdit::UpdateReadOnly()
{
    // CanModify() depends on the dataset too, so this runs again from the link's editing and
    // active callbacks, not just when FReadOnly changes.
    setReadOnly(FReadOnly || !FLink.CanModify());
}

void TDBEdit::ShowField()
{
    const TField* field = FLink.Field();
    QString shown;
    if (field) shown = FFocused && FLink.CanModify() ? field->AsString() : field->DisplayText();
    FShowing = true;
    // Done before setText, since QLineEdit cuts a text to the limit in force: a shorter limit left
    // from another field would clip the new value.
    UpdateMaxLength();
    setAlignment((field && IsNumericFieldType(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (text() != shown) setText(shown);
    if (!FFocused) setCursorPosition(0);
    FShowing = false;
    UpdateReadOnly();
}

void TDBEdit::UpdateMaxLength()
{
    const TField* field = FLink.Field();
    int limit = 32767;  // QLineEdit's own "no limit"
    // The control's own limit wins over the field's: with MaxLength 10 and an ftString field of
    // size 30 the limit is 10, with MaxLength 0 it is 30.
    if (FMaxLength > 0) limit = FMaxLength;
    else if (field && (field->DataType() == ftString || field->DataType() == ftFixedChar) && field->Size() > 0)
        limit = field->Size();
    if (maxLength() != limit) setMaxLength(limit);
}

void TDBEdit::UserEdited()
{
    if (FShowing) return;
    TDataSet* ds = FLink.DataSet();
    if (ds && ds->State() == dsBrowse) {
        // Starting the edit shows the record anew: keep what the user typed over it.
        const QString typed = text();
        const int cursor = cursorPosition();
        bool editing = false;
        // Dispatch shows an exception from Edit(); editing then stays false, the same as for a
        // plain refusal.
        Application->Dispatch([&] { editing = FLink.Edit(); });
        if (!editing) {
            ShowField();
            return;
        }
        FShowing = true;
        setText(typed);
        setCursorPosition(cursor);
        FShowing = false;
    } else if (!FLink.Edit()) {
        ShowField();
        return;
    }
    FLink.Modified();
}

void TDBEdit::UpdateData()
{
    if (TField* field = FLink.Field()) field->SetAsString(text());
}

bool TDBEdit::CommitPending()
{
    if (!FLink.IsModified()) return true;
    const bool written = Application->Dispatch([this] { FLink.UpdateRecord(); });
    if (!written) selectAll();
    return written;
}

TDBEdit* TDBEdit::FocusedWithPendingChange()
{
    auto* edit = dynamic_cast<TDBEdit*>(QApplication::focusWidget());
    // The cast yields nullptr when no widget has the focus as well as when one of another class
    // has it.
    return edit && edit->Modified() ? edit : nullptr;
}

void TDBEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (FLink.IsModified()) {
            FLink.Reset();
            selectAll();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!CommitPending()) {
            event->accept();  // the text stays for correction; no default button either
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TDBEdit::focusInEvent(QFocusEvent* event)
{
    // FFocused is still set when the focus returns from a window switch or a refused exit, so the
    // text typed so far is not replaced.
    if (!FFocused) {
        FFocused = true;
        if (!FLink.IsModified()) ShowField();  // the editable text replaces the display text
    }
    QLineEdit::focusInEvent(event);
}

// The focus left while the window was inactive (a control focused by code under a modal window):
// no focus-out came, so what leaving does happens when the window shows the other control.
void TDBEdit::FocusMovedElsewhere(QWidget* now)
{
    if (!FFocused || !now || now == this || now->window() != window()) return;
    if (!CommitPending()) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
        return;
    }
    FFocused = false;
    ShowField();
}

void TDBEdit::focusOutEvent(QFocusEvent* event)
{
    if (IsWindowSwitch(event->reason())) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (!CommitPending()) {
        // As the VCL does when writing fails on leaving: the focus comes back for correction.
        QLineEdit::focusOutEvent(event);
        setFocus(Qt::OtherFocusReason);
        selectAll();
        return;
    }
    // Cleared before ShowField, which then picks DisplayText over the editable text.
    FFocused = false;
    QLineEdit::focusOutEvent(event);
    ShowField();
}
