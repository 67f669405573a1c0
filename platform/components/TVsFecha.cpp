/*
 * Ties a tool button to one field through a field data link whose three callbacks work out again
 * whether the button is enabled. A press first commits the edit pending in the focused control,
 * then runs the calendar inside the application's Dispatch. The calendar is modal, so the field is
 * asked from the link again once it closes.
 */
#include "platform/components/TVsFecha.h"

#include "platform/components/ComponentGlyphs.h"
#include "platform/components/PendingEdit.h"
#include "platform/components/TVsFechaDialogo.h"
#include "platform/data/TField.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TFieldDataLink.h"

TVsFecha::TVsFecha(QWidget* parent)
    : QToolButton(parent), TComponent(nullptr), FLink(std::make_unique<TFieldDataLink>())
{
    setIcon(GlyphIcon(TGlyph::Calendar));
    setToolTip(QStringLiteral("Calendario"));
    setAccessibleName(QStringLiteral("Calendario"));
    setFocusPolicy(Qt::TabFocus);
    FLink->OnActiveChange = [this] { UpdateEnabled(); };
    FLink->OnDataChange = [this] { UpdateEnabled(); };
    FLink->OnEditingChange = [this] { UpdateEnabled(); };
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
    UpdateEnabled();
}

TVsFecha::~TVsFecha()
{
    // The link goes first, while the button is still whole, because its callbacks call
    // UpdateEnabled on this object.
    FLink.reset();
}

TDataSource* TVsFecha::DataSource() const
{
    return FLink->DataSource();
}

void TVsFecha::SetDataSource(TDataSource* source)
{
    FLink->SetDataSource(source);
    UpdateEnabled();
}

QString TVsFecha::DatField() const
{
    return FLink->FieldName();
}

void TVsFecha::SetDatField(const QString& fieldName)
{
    FLink->SetFieldName(fieldName);
    UpdateEnabled();
}

TField* TVsFecha::Field() const
{
    return FLink->Field();
}

void TVsFecha::UpdateEnabled()
{
    setEnabled(FLink->CanModify());
}

bool TVsFecha::Click()
{
    if (!CommitFocusedEdit()) return false;
    return Application->Dispatch([this] { Run(); });
}

void TVsFecha::Run()
{
    // Code can call Click on a disabled button, so the test is made here too; the lines below use
    // the field without a null check and rest on it.
    if (!FLink->CanModify()) return;
    TField* field = FLink->Field();
    TVsFechaDialogo calendar;
    calendar.SetFecha(field->IsNull() ? Clock::Today() : field->AsDateTime().DatePart());
    if (isVisible()) calendar.move(mapToGlobal(QPoint(0, height())));
    if (Application->ShowModal(calendar) != mrOk || !calendar.Fecha().isValid()) return;
    const QDate chosen = calendar.Fecha();
    // A dataset takes field values only in edit or insert, so it is put there before the write.
    if (!FLink->Edit()) return;
    // The field may have been re-bound while the calendar was open.
    if (TField* target = FLink->Field())
        target->SetAsDateTime(TDateTime::FromQDateTime(QDateTime(chosen, QTime(0, 0))));
}
