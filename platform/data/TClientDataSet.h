#pragma once
// The client dataset (the VCL's TClientDataSet): rows in memory, a statement text with its
// parameters for a provider, and, without a provider, a local table made from field definitions
// (CreateDataSet) that takes rows by Append and Post.

#include "platform/data/TDataSet.h"
#include "platform/data/TFieldDef.h"
#include "platform/data/TIndexDef.h"
#include "platform/data/TParam.h"

class TClientDataSet : public TDataSet {
public:
    explicit TClientDataSet(const QString& name = QString());

    // The statement a provider runs; setting it makes one parameter per ":NAME" marker, keeping
    // the type and value of those whose name stays.
    const QString& CommandText() const { return FCommandText; }
    void SetCommandText(const QString& text);
    TParams& Params() { return FParams; }
    const TParams& Params() const { return FParams; }
    TParam& ParamByName(const QString& name)
    {
        return FParams.ParamByName(name);
    }  // EDatabaseError DBConsts::ParameterNotFound

    // Column definitions of a local table.
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    // Opens an empty local table with the field definitions, or, when there are none, with the
    // persistent data fields' names, types and sizes.
    void CreateDataSet();
    // The stored index definitions.
    TIndexDefs& IndexDefs() { return FIndexDefs; }
    const TIndexDefs& IndexDefs() const { return FIndexDefs; }

protected:
    // Without a provider only CreateDataSet gives rows: EDatabaseError DBConsts::MissingDataPacket.
    void InternalOpen() override;
    void InternalClose() override { FLocal = false; }
    bool Creating() const { return FCreating; }  // CreateDataSet is opening the dataset
    bool Local() const { return FLocal; }  // open as a local table made by CreateDataSet

private:
    QString FCommandText;
    TParams FParams;
    TFieldDefs FFieldDefs;
    TIndexDefs FIndexDefs;
    bool FCreating = false;
    bool FLocal = false;
};
