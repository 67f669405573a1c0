#pragma once
// A dataset for the tests: its rows come from the test, its stores are recorded, and a test may
// refuse a store the way a server would.

#include "platform/data/TDataSet.h"
#include "platform/runtime/Exceptions.h"
#include "support/ExceptionMessage.h"
#include "support/QtPrinters.h"

#include <QStringList>
#include <functional>
#include <vector>

class TMemoryDataSet : public TDataSet {
public:
    using TDataSet::TRecordChange;
    struct TStored {
        TRecordChange Change;
        TRow OldRow;
        TRow NewRow;
    };

    explicit TMemoryDataSet(const QString& name = QStringLiteral("Cds")) : TDataSet(name) { }

    std::vector<TFieldDef> SourceColumns;
    std::vector<TRow> SourceRows;
    std::vector<TStored> Stored;
    QStringList* Log = nullptr;  // receives "Store Insert" / "Store Modify" / "Store Delete"
    QString RefuseWith;  // non-empty: the next stores raise EDatabaseError with this text

protected:
    void InternalOpen() override
    {
        std::vector<TRow> rows = SourceRows;
        SetData(SourceColumns, std::move(rows));
    }

    bool InternalRefresh() override
    {
        InternalOpen();
        return true;
    }

    void StoreRecord(TRecordChange change, const TRow* oldRow, const TRow* newRow) override
    {
        static const char* const kNames[] = {"Insert", "Modify", "Delete"};
        if (Log) Log->append(QStringLiteral("Store %1").arg(QLatin1String(kNames[int(change)])));
        if (!RefuseWith.isEmpty()) throw EDatabaseError(RefuseWith);
        Stored.push_back({change, oldRow ? *oldRow : TRow(), newRow ? *newRow : TRow()});
    }
};

// Records every dataset event by name into `log`.
inline void RecordEvents(TDataSet* ds, QStringList& log)
{
    auto rec = [&log](const char* name) { return [&log, name](TDataSet*) { log << QLatin1String(name); }; };
    ds->BeforeOpen = rec("BeforeOpen");
    ds->AfterOpen = rec("AfterOpen");
    ds->BeforeClose = rec("BeforeClose");
    ds->AfterClose = rec("AfterClose");
    ds->BeforeInsert = rec("BeforeInsert");
    ds->OnNewRecord = rec("OnNewRecord");
    ds->AfterInsert = rec("AfterInsert");
    ds->BeforeEdit = rec("BeforeEdit");
    ds->AfterEdit = rec("AfterEdit");
    ds->BeforePost = rec("BeforePost");
    ds->AfterPost = rec("AfterPost");
    ds->BeforeCancel = rec("BeforeCancel");
    ds->AfterCancel = rec("AfterCancel");
    ds->BeforeDelete = rec("BeforeDelete");
    ds->AfterDelete = rec("AfterDelete");
    ds->BeforeScroll = rec("BeforeScroll");
    ds->AfterScroll = rec("AfterScroll");
}
