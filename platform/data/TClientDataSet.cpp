/*
 * Opens a table in memory without a provider: CreateDataSet raises a flag and calls Open, which
 * calls back InternalOpen, and only that flag lets it build the empty table.
 */
#include "platform/data/TClientDataSet.h"

#include "platform/data/DBConsts.h"
#include "platform/runtime/Exceptions.h"

TClientDataSet::TClientDataSet(const QString& name) : TDataSet(name) { }

void TClientDataSet::SetCommandText(const QString& text)
{
    FCommandText = text;
    FParams.ParseSQL(text);
}

void TClientDataSet::CreateDataSet()
{
    if (Active()) throw EDatabaseError(DBConsts::DataSetOpen());
    FCreating = true;
    try {
        Open();
    } catch (...) {
        // Left raised after a failure, the flag would let a later plain Open succeed with an empty
        // table.
        FCreating = false;
        throw;
    }
    FCreating = false;
}

void TClientDataSet::InternalOpen()
{
    if (!FCreating) throw EDatabaseError(DBConsts::MissingDataPacket());
    std::vector<TFieldDef> columns;
    if (FFieldDefs.Count() > 0) {
        columns = FFieldDefs.List();
    } else {
        // Only data fields become columns; calculated and lookup fields store nothing in a row.
        for (const TField* field : Fields())
            if (field->FieldKind() == fkData)
                columns.emplace_back(field->FieldName(), field->DataType(), field->Size(), field->Required(),
                                     (field->ProviderFlags() & pfInKey) != 0);
    }
    if (columns.empty()) throw EDatabaseError(DBConsts::MissingDataPacket());
    SetData(std::move(columns), {});
    FLocal = true;
}
