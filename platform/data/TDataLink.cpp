/*
 * Keeps a link registered with at most one data source, and unregisters it on destruction so that
 * the source keeps no dangling pointer.
 */
#include "platform/data/TDataLink.h"

TDataLink::~TDataLink()
{
    if (FDataSource) FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == FDataSource) return;
    if (FDataSource) FDataSource->RemoveLink(this);
    FDataSource = source;
    if (FDataSource) FDataSource->AddLink(this);
    // Sent even when the new source is null or inactive, so that subclasses drop field pointers
    // from the old one.
    ActiveChanged();
    if (Active()) DataSetChanged();
}

bool TDataLink::Active() const
{
    return FDataSource && FDataSource->Enabled() && FDataSource->DataSet() && FDataSource->DataSet()->Active();
}

bool TDataLink::Editing() const
{
    if (!Active()) return false;
    const TDataSetState s = FDataSource->DataSet()->State();
    return s == dsEdit || s == dsInsert;
}
