#pragma once
// A bitmap button (the VCL's TBitBtn): a QPushButton with a glyph.
//
//   Caption/SetCaption, Hint/SetHint (shown as the tool tip), Flat/SetFlat, Glyph/SetGlyph,
//   Enabled/SetEnabled, TabStop/SetTabStop
//   ModalResult/SetModalResult   after a click, the form it stands on receives this modal result
//                                (mrNone: nothing), whether or not OnClick completed, as the VCL does
//   OnClick     runs through Application->Dispatch; a pending change of the focused data edit is
//               written first (a click by key or by code leaves the focus there); when that write
//               fails, or failed as the mouse took the focus, the click does nothing
//   Click()     clicks it as the user would

#include "platform/ui/TComponent.h"
#include "platform/ui/TModalResult.h"
#include "platform/ui/TNotifyEvent.h"

#include <QIcon>
#include <QPushButton>

class TBitBtn : public QPushButton, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }
    bool Flat() const { return isFlat(); }
    void SetFlat(bool flat) { setFlat(flat); }
    QIcon Glyph() const { return icon(); }
    void SetGlyph(const QIcon& glyph) { setIcon(glyph); }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool TabStop() const { return focusPolicy() != Qt::ClickFocus && focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

    void Click() { click(); }

    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Clicked();

    TModalResult FModalResult = mrNone;
};
